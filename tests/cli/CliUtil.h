#pragma once

// Running lantern-pilot-cli as a user runs it from a shell, and the files around it.

#include "../TestUtil.h"

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

/// One shell word holding `s` exactly, quotes included.
inline std::string traApici(const std::string& s)
{
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

struct EsitoCli {
    int rc = -1;
    std::string out, err;
};

/// Runs the command line (`programma`, the one built by default) with `args`; its stdout and
/// stderr pass through two files in `cartella`, removed again so they never count among the
/// command's own files.
inline EsitoCli eseguiCli(const std::vector<std::string>& args, const std::filesystem::path& cartella,
                          const std::string& programma = LP_CLI_BIN)
{
    const std::filesystem::path out = cartella / ".cli_stdout", err = cartella / ".cli_stderr";
    std::string cmd = traApici(programma);
    for (const std::string& a : args) cmd += ' ' + traApici(a);
    cmd += " >" + traApici(out.string()) + " 2>" + traApici(err.string());
    const int status = std::system(cmd.c_str());
    EsitoCli e;
    e.rc = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    e.out = leggiFile(out);
    e.err = leggiFile(err);
    std::filesystem::remove(out);
    std::filesystem::remove(err);
    return e;
}
