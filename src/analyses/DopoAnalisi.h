#pragma once

/// What the main window does once an analysis command has returned: the rule lives here so
/// that the GUI only acts on it and a test can reach it without a window.
enum class DopoAnalisi {
    Niente,
    /// Show the total-energy area window (TAreeDiEnergiaTotale) with the maps just drawn.
    MostraAreeEnergiaTotale,
};

/// Which analysis ran.
enum class ModoAnalisi { Singola, MultiplaCongiunta, MultiplaSingolarmente };

/// A single analysis and a pooled multiple analysis show the total-energy areas when
/// "Analyze dangerous areas" is on; an individual multiple analysis shows nothing, since
/// each dataset's maps went to its own folder. A stopped run still ends normally (its
/// summary and maps cover what it analysed); a failed one throws and returns nothing.
DopoAnalisi dopoAnalisi(ModoAnalisi modo, bool analisiAree);
