#pragma once

#include "../TestUtil.h"
#include "model/Interazione.h"
#include "base/NumberFormat.h"

#include <fstream>
#include <string>
#include <vector>

/// Collects the messages the core shows to the user.
class InterazioneRegistrata : public Interazione {
public:
    void messaggio(const std::string& text) override { messaggi.push_back(text); }
    std::vector<std::string> messaggi;
};

inline void scriviFile(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

