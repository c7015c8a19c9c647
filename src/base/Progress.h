#pragma once

/// What a long loop tells the user's side and hears back from it. The GUI maps it to the
/// progress bar, event processing and the stop box; the command line to stderr.
class Progress {
public:
    virtual ~Progress() = default;
    /// The range the positions will cover.
    virtual void range(long long minimum, long long maximum) { (void)minimum; (void)maximum; }
    /// The loop reached `position`; the user's side may handle its pending events now.
    /// Returns false once the user asked to stop.
    virtual bool advance(long long position) { (void)position; return true; }
    /// The position alone, where the loop cannot stop.
    virtual void position(long long position) { (void)position; }
    /// Whether to go on, asked between two positions without handling events.
    virtual bool proceed() { return true; }
};
