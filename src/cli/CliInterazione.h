#pragma once

#include "model/Interazione.h"

#include <optional>
#include <string>

/// The command line's side of the user: messages and progress on stderr, save dialogs
/// answered by options (a dialog without an answer counts as cancelled).
class CliInterazione : public Interazione {
public:
    void messaggio(const std::string& text) override;
    std::optional<std::string> chiediFileSalvataggio(const std::string& defaultExtension, const std::string& filter,
                                                     const std::string& proposedName) override;
    void setRange(long long minimum, long long maximum) override;
    void setPosition(long long position) override;
    void stato(const std::string& text) override;
    void finish();

    /// Answer of the next save dialog whose filter matches (empty filter: any dialog).
    std::optional<std::string> rispostaSalvataggio;
    std::string filtroRisposta;

private:
    long long mMin = 0, mMax = 0, mLastShown = -1;
    std::string mStato;
    bool mLineOpen = false;
};
