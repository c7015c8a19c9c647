#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

/// Options given before the command, and the command with its own arguments.
struct OpzioniCli {
    std::optional<std::string> kestrel;
    std::optional<std::string> ssam;
    std::optional<std::string> trj;          // SSAM binary trajectories
    std::optional<std::string> network;
    std::optional<std::string> fcd;
    std::vector<std::string> vtypes;
    std::optional<std::string> highd;
    std::optional<std::string> ngsim;
    std::optional<std::string> every;
    std::optional<std::string> sumoNet;
    std::optional<std::string> sumoPolys;
    std::optional<std::string> polyKinds;
    std::optional<std::string> saveConverted;
    std::optional<std::string> thresholds;   // nine energy thresholds "T1;...;T9"
    bool quiet = false;                      // no progress on stderr
    std::string command;
    std::vector<std::string> args;           // what follows the command

    /// How many trajectory inputs are given (--kestrel, --ssam, --trj, --fcd, --highd, --ngsim).
    int traiettorieDate() const
    {
        return int(kestrel.has_value()) + int(ssam.has_value()) + int(trj.has_value()) + int(fcd.has_value()) +
               int(highd.has_value()) + int(ngsim.has_value());
    }
};

/// Thrown for a wrong command line: main prints it with the usage hint, exit code 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
