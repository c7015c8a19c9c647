#include "cli/CliInterazione.h"

#include <cstdio>
#include <iostream>

void CliInterazione::messaggio(const std::string& text)
{
    finish();
    std::cerr << text << std::endl;
}

std::optional<std::string> CliInterazione::chiediFileSalvataggio(const std::string&, const std::string& filter,
                                                                 const std::string&)
{
    if (!rispostaSalvataggio) return std::nullopt;
    if (!filtroRisposta.empty() && filter != filtroRisposta) return std::nullopt;
    return rispostaSalvataggio;
}

void CliInterazione::setRange(long long minimum, long long maximum)
{
    mMin = minimum;
    mMax = maximum;
    mLastShown = -1;
}

void CliInterazione::setPosition(long long position)
{
    if (mMax <= mMin) return;
    long long percent = (position - mMin) * 100 / (mMax - mMin);
    if (percent == mLastShown) return;
    mLastShown = percent;
    std::fprintf(stderr, "\r%s%s%3lld%%", mStato.c_str(), mStato.empty() ? "" : " ", percent);
    mLineOpen = true;
}

void CliInterazione::stato(const std::string& text)
{
    finish();
    mStato = text;
    std::fprintf(stderr, "%s\n", text.c_str());
}

void CliInterazione::finish()
{
    if (mLineOpen) std::fputc('\n', stderr);
    mLineOpen = false;
}
