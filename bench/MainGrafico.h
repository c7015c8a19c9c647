#pragma once

// The main of the benchmark binaries that draw.

#include <QGuiApplication>

#include <benchmark/benchmark.h>

/// Runs the registered benchmarks inside a GUI application without a screen: the pictures
/// draw text, which needs fonts. A platform chosen in QT_QPA_PLATFORM is kept; Qt sees none
/// of the benchmark's arguments.
inline int eseguiBenchmarkGrafici(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
