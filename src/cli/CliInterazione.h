#pragma once

#include "model/Interazione.h"

#include <optional>
#include <string>

/// The command line's side of the user: messages and progress on stderr, save dialogs
/// answered by options (a dialog without an answer counts as cancelled). Every message ends
/// with a line feed.
class CliInterazione : public Interazione {
public:
    /// How progress is shown on stderr.
    enum class Avanzamento {
        /// One line rewritten in place (stderr is a terminal).
        Terminale,
        /// Whole lines: one per dataset, at most one per tenth of a dataset's work (a log, a pipe).
        Righe,
        /// None (--quiet).
        Nessuno,
    };

    explicit CliInterazione(Avanzamento modo = Avanzamento::Righe) : mModo(modo) {}

    void messaggio(const std::string& text) override;
    std::optional<std::string> chiediFileSalvataggio(const std::string& defaultExtension, const std::string& filter,
                                                     const std::string& proposedName) override;
    void setRange(long long minimum, long long maximum) override;
    void setPosition(long long position) override;
    void stato(const std::string& text) override;
    /// Ends the progress line in place, if one is shown, so that what follows starts a line.
    void finish();
    void setModo(Avanzamento modo) { mModo = modo; }

    /// Answer of the next save dialog whose filter matches (empty filter: any dialog).
    std::optional<std::string> rispostaSalvataggio;
    std::string filtroRisposta;

private:
    void riscrivi(const std::string& riga);

    Avanzamento mModo;
    long long mMin = 0, mMax = 0, mLastShown = -1;
    // The tenth of the current dataset's work last written as a line.
    long long mUltimoDecimo = 0;
    std::string mStato;
    size_t mLarghezza = 0;  // of the line shown in place
    bool mLineOpen = false;
};
