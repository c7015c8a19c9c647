#pragma once

#include <optional>
#include <string>
#include <vector>

/// What the core asks of the user or shows to them. The GUI maps it to message boxes,
/// file dialogs, the progress bar and event processing; the command line to stderr and
/// to answers given as options.
class Interazione {
public:
    virtual ~Interazione() = default;
    /// A message box with one of the program's fixed texts.
    virtual void messaggio(const std::string& text) { (void)text; }
    /// A save dialog: default extension (".txt"), filter ("desc|*.txt"), proposed name.
    /// Returns the chosen path, or nothing when cancelled.
    virtual std::optional<std::string> chiediFileSalvataggio(const std::string& defaultExtension,
                                                             const std::string& filter,
                                                             const std::string& proposedName)
    {
        (void)defaultExtension; (void)filter; (void)proposedName;
        return std::nullopt;
    }
    /// Progress of a long loop.
    virtual void setRange(long long minimum, long long maximum) { (void)minimum; (void)maximum; }
    virtual void setPosition(long long position) { (void)position; }
    /// Lets the window handle pending events (the stop box among them).
    virtual void processEvents() {}
    /// Asks the user to pick one of `voci`; nothing when there is nobody to ask or they cancel.
    virtual std::optional<std::string> scegli(const std::string& domanda, const std::vector<std::string>& voci)
    {
        (void)domanda; (void)voci;
        return std::nullopt;
    }
    /// A multiple analysis starts dataset `corrente` (0-based) of `totale`; the progress that
    /// follows is that dataset's.
    virtual void avanzamentoDataset(long long corrente, long long totale) { (void)corrente; (void)totale; }
    /// A short status text of a long command (which dataset is being read).
    virtual void stato(const std::string& text) { (void)text; }
};

/// Does nothing: for tests and for commands run without a user.
Interazione& interazioneNulla();
