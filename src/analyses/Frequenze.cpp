#include "analyses/Frequenze.h"
#include "analyses/NomiFile.h"
#include "base/TextLines.h"
#include "maps/GraficoFrequenze.h"
#include "maps/Piramide.h"
#include "maps/Pittura.h"
#include "base/Errors.h"
#include "base/AtomicFile.h"
#include "base/NumberFormat.h"

#include <algorithm>

void apriFrequenze(StatoFrequenze& f, const std::string& path, Interazione& ui)
{
    f.Formato = NumberFormat::Comma;
    const std::vector<std::string> righe = readLines(path);
    const size_t n = righe.empty() ? 0 : righe.size() - 1;
    std::vector<double> valori(n, 0.0);
    std::vector<int32_t> conteggi(n, 0);
    double minimo = 1000000000.0;
    double massimo = -1000000000.0;
    std::vector<std::string> campi;
    for (size_t i = 1; i < righe.size(); ++i) {
        if (righe[i].empty()) continue;
        NumberFormat::splitFields(righe[i], '\t', campi);
        const long long riga = static_cast<long long>(i) + 1;
        if (campi.size() < 2)
            throw ParseError(describeField(path, riga, "", "expected a value and a count separated by a tab, found '" +
                                                               righe[i] + "'"));
        double v = 0;
        if (!NumberFormat::tryParseDouble(campi[0], v, f.Formato))
            throw ParseError(describeField(path, riga, "1", "'" + campi[0] + "' is not a valid number"));
        int32_t c = 0;
        if (!NumberFormat::tryParseInt32(campi[1], c))
            throw ParseError(describeField(path, riga, "2", "'" + campi[1] + "' is not a valid whole number"));
        valori[i - 1] = v;
        conteggi[i - 1] = c;
        if (v < minimo) minimo = v;
        if (v > massimo) massimo = v;
    }
    f.ValoriFrequenze = std::move(valori);
    f.ConteggiFrequenze = std::move(conteggi);
    f.Min_TXT = NumberFormat::formatGeneral(minimo, f.Formato);
    f.Max_TXT = NumberFormat::formatGeneral(massimo, f.Formato);
    ui.messaggio("Caricati " + std::to_string(n) + " valori");
}

void soglieBaseFrequenze(StatoFrequenze& f)
{
    static const char* const base[] = {"2500", "10000", "50000", "100000", "500000", "500000"};
    if (f.Soglie_TAB.size() < 6) f.Soglie_TAB.resize(6);
    for (size_t r = 0; r < 6; ++r) f.Soglie_TAB[r].Soglia = base[r];
}

void soglieUniformiFrequenze(StatoFrequenze& f)
{
    const size_t n = f.Soglie_TAB.size();
    if (n <= 1) return;
    double massimo = 0;
    if (!NumberFormat::tryParseDouble(f.Max_TXT, massimo, f.Formato))
        throw CommandError("Max: " + NumberFormat::notANumber(f.Max_TXT, f.Formato));
    const double passo = massimo / static_cast<double>(n);
    for (size_t i = 0; i + 1 < n; ++i)
        f.Soglie_TAB[i].Soglia = NumberFormat::formatGeneral(static_cast<double>(i + 1) * passo, f.Formato);
    f.Soglie_TAB[n - 1].Soglia = NumberFormat::formatGeneral(static_cast<double>(n - 1) * passo, f.Formato);
}

void aggiungiRigaFrequenze(StatoFrequenze& f) { f.Soglie_TAB.emplace_back(); }

void eliminaRigaFrequenze(StatoFrequenze& f, int riga)
{
    if (f.Soglie_TAB.size() <= 1) return;
    if (riga < 0 || static_cast<size_t>(riga) >= f.Soglie_TAB.size()) riga = static_cast<int>(f.Soglie_TAB.size()) - 1;
    f.Soglie_TAB.erase(f.Soglie_TAB.begin() + riga);
}

void pulisciTabellaFrequenze(StatoFrequenze& f) { f.Soglie_TAB.resize(1); }

void analizzaFrequenze(StatoFrequenze& f, int larghezza, int altezza)
{
    const size_t n = f.Soglie_TAB.size();
    if (n == 0) return;
    std::vector<double> t(n);
    for (size_t r = 0; r < n; ++r) {
        if (!NumberFormat::tryParseDouble(f.Soglie_TAB[r].Soglia, t[r], f.Formato))
            throw CommandError("Threshold of row " + std::to_string(r + 1) + ": " +
                               NumberFormat::notANumber(f.Soglie_TAB[r].Soglia, f.Formato));
    }
    const std::vector<double>& v = f.ValoriFrequenze;
    const std::vector<int32_t>& c = f.ConteggiFrequenze;
    std::vector<int64_t> classi(n, 0);
    for (size_t j = 0; j < v.size(); ++j)
        if (v[j] <= t[0]) classi[0] += c[j];
    for (size_t r = 1; r + 1 < n; ++r)
        for (size_t j = 0; j < v.size(); ++j)
            if (t[r - 1] < v[j] && v[j] <= t[r]) classi[r] += c[j];
    for (size_t j = 0; j < v.size(); ++j)
        if (v[j] > t[n - 1]) classi[n - 1] += c[j];

    int64_t totale = 0;
    for (int64_t x : classi) totale += x;
    for (size_t r = 0; r < n; ++r) {
        // No class filled: every share is 0 rather than a division by zero.
        const double p = totale == 0 ? 0.0 : static_cast<double>(classi[r] * 100) / static_cast<double>(totale);
        f.Soglie_TAB[r].Frequenza = std::to_string(classi[r]);
        f.Soglie_TAB[r].PercentualeFrequenza = NumberFormat::formatFixed(p, "0.000", f.Formato);
    }

    // The pyramid reads the shares back from the cells, as they are shown.
    std::vector<double> bande;
    if (totale != 0) {
        for (size_t r = 0; r + 1 < n; ++r) bande.push_back(NumberFormat::parseDouble(f.Soglie_TAB[r].PercentualeFrequenza, f.Formato));
    }
    disegnaPiramide(f.Piramide_IMG, larghezza, altezza, bande);
}

std::vector<std::string> righeTabellaFrequenze(const StatoFrequenze& f)
{
    std::vector<std::string> righe;
    righe.reserve(f.Soglie_TAB.size() + 1);
    righe.emplace_back("Frequenza\t%Frequenza\tSoglie");
    for (const RigaSoglia& r : f.Soglie_TAB) righe.push_back(r.Frequenza + "\t" + r.PercentualeFrequenza + "\t" + r.Soglia);
    return righe;
}

std::string testoTabellaFrequenze(const StatoFrequenze& f)
{
    std::string testo;
    for (const std::string& r : righeTabellaFrequenze(f)) {
        testo += r;
        testo += '\n';
    }
    return testo;
}

void salvaTabellaFrequenze(const StatoFrequenze& f, const std::string& path) { writeFileAtomically(path, testoTabellaFrequenze(f)); }

void salvaGraficiFrequenze(const StatoFrequenze& f, const std::string& nomeScelto, int larghezzaGrafico,
                           int altezzaGrafico)
{
    if (f.Piramide_IMG.isNull()) {
        // Saved before any analysis: the pyramid is still a blank picture.
        QImage vuota(std::max(larghezzaGrafico, 1), std::max(altezzaGrafico, 1), QImage::Format_RGB32);
        vuota.fill(Qt::white);
        salvaPng(vuota, filePiramideFrequenze(nomeScelto));
    } else {
        salvaPng(f.Piramide_IMG, filePiramideFrequenze(nomeScelto));
    }
    salvaPng(disegnaGraficoFrequenze(f.ValoriFrequenze, f.ConteggiFrequenze, larghezzaGrafico, altezzaGrafico),
             fileGraficoFrequenze(nomeScelto));
}

void salvaTuttoFrequenze(const StatoFrequenze& f, const std::string& nomeScelto, int larghezzaGrafico,
                         int altezzaGrafico)
{
    salvaGraficiFrequenze(f, nomeScelto, larghezzaGrafico, altezzaGrafico);
    salvaTabellaFrequenze(f, fileSoglieFrequenze(nomeScelto));
}
