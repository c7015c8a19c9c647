#include "cli/CliInterazione.h"

#include <cstdio>

void CliInterazione::messaggio(const std::string& text)
{
    finish();
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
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

void CliInterazione::riscrivi(const std::string& riga)
{
    // Spaces over what is left of a longer line shown before.
    std::string testo = riga;
    if (testo.size() < mLarghezza) testo.append(mLarghezza - testo.size(), ' ');
    std::fprintf(stderr, "\r%s", testo.c_str());
    std::fflush(stderr);
    mLarghezza = riga.size();
    mLineOpen = true;
}

void CliInterazione::setPosition(long long position)
{
    if (mModo == Avanzamento::Nessuno || mMax <= mMin) return;
    long long percent = (position - mMin) * 100 / (mMax - mMin);
    if (percent < 0) percent = 0;
    if (percent > 100) percent = 100;
    if (percent == mLastShown) return;
    mLastShown = percent;
    const std::string prefisso = mStato.empty() ? std::string() : mStato + " ";
    if (mModo == Avanzamento::Terminale) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "%3lld%%", percent);
        riscrivi(prefisso + buf);
        return;
    }
    // A log gets a line only when a further tenth is reached, whatever loop reports it.
    const long long decimo = percent / 10;
    if (decimo <= mUltimoDecimo) return;
    mUltimoDecimo = decimo;
    std::fprintf(stderr, "%s%lld%%\n", prefisso.c_str(), decimo * 10);
    std::fflush(stderr);
}

void CliInterazione::stato(const std::string& text)
{
    mStato = text;
    mUltimoDecimo = 0;
    mLastShown = -1;
    if (mModo == Avanzamento::Nessuno) return;
    if (mModo == Avanzamento::Terminale) {
        riscrivi(text);
        return;
    }
    std::fprintf(stderr, "%s\n", text.c_str());
    std::fflush(stderr);
}

void CliInterazione::finish()
{
    if (mLineOpen) std::fputc('\n', stderr);
    mLineOpen = false;
    mLarghezza = 0;
}
