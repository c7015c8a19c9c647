#pragma once

#include "analyses/Sessione.h"
#include "model/Interazione.h"

#include <optional>
#include <string>
#include <vector>

/// Options given before the command, and the command with its own arguments.
struct OpzioniCli {
    std::optional<std::string> kestrel;
    std::optional<std::string> ssam;
    std::optional<std::string> trj;          // SSAM binary trajectories
    std::optional<std::string> network;
    std::optional<std::string> saveConverted;
    std::optional<std::string> thresholds;   // nine energy thresholds "T1;...;T9"
    std::string command;
    std::vector<std::string> args;           // what follows the command
};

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

/// Thrown for a wrong command line: main prints it with the usage hint, exit code 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Commands. Each returns the exit code; errors are thrown.
int comandoInfo(Sessione& s, const OpzioniCli& o);
int comandoExportTable(Sessione& s, const OpzioniCli& o);
int comandoSingle(Sessione& s, const OpzioniCli& o);
int comandoMultiple(Sessione& s, const OpzioniCli& o);
int comandoZones(Sessione& s, const OpzioniCli& o, CliInterazione& ui);
int comandoFrequency(Sessione& s, const OpzioniCli& o);
