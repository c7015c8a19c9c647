#pragma once

// The folders "Compare designs" runs on, as the comparison tests of every layer build them.

#include "TestUtil.h"

#include <filesystem>
#include <fstream>
#include <initializer_list>

/// Two folders of the sample replications: design A `fileA` with the network beside them,
/// design B `fileB` (by default two seeds each, seed 42 in both).
struct CartelleDesign {
    CartellaTemporanea lavoro;
    std::filesystem::path a = lavoro / "A", b = lavoro / "B";
    std::filesystem::path rete = datiCondivisi() / "replications" / "network.txt";

    explicit CartelleDesign(std::initializer_list<const char*> fileA = {"roundabout_seed41.txt", "roundabout_seed42.txt"},
                            std::initializer_list<const char*> fileB = {"roundabout_seed42.txt", "roundabout_seed43.txt"})
    {
        const std::filesystem::path sorgente = datiCondivisi() / "replications" / "kestrel";
        std::filesystem::create_directories(a);
        std::filesystem::create_directories(b);
        for (const char* n : fileA) std::filesystem::copy_file(sorgente / n, a / n);
        for (const char* n : fileB) std::filesystem::copy_file(sorgente / n, b / n);
    }
};

/// Design A with two (unreadable) files, design B with one ("solo.txt"): refused before any
/// file is read.
struct CartelleBConUnDataset {
    CartellaTemporanea lavoro;
    std::filesystem::path a = lavoro / "A", b = lavoro / "B";

    CartelleBConUnDataset()
    {
        std::filesystem::create_directories(a);
        std::filesystem::create_directories(b);
        std::ofstream(a / "uno.txt") << "x";
        std::ofstream(a / "due.txt") << "x";
        std::ofstream(b / "solo.txt") << "x";
    }
};
