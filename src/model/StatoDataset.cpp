#include "model/StatoDataset.h"

#include "base/Errors.h"
#include "base/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

long long StatoDataset::osservazioni() const
{
    long long n = 0;
    for (const auto& l : Istanti) n += l.count();
    return n;
}

long long StatoDataset::segnaposto() const
{
    long long n = 0;
    for (const auto& l : Istanti)
        for (const auto& v : l.Voci)
            if (v.V.Identificativo == -1 && v.Chiave == "-1") ++n;
    return n;
}

CostruttoreIstanti::CostruttoreIstanti(ListeIstanti& target, double dt, double t0, NumberFormat::Format formato,
                                       long long maxIstanti)
    : mIstanti(target), mDt(dt), mEps(std::fabs(dt) * 1e-6), mFormato(formato), mMaxIstanti(maxIstanti)
{
    const auto numero = [formato](double x) { return NumberFormat::formatGeneral(x, formato); };
    if (t0 > 0) {
        if (!(dt > 0))
            throw CommandError("the time step is " + numero(dt) +
                               " while the first time is " + numero(t0) +
                               ": the instants before it cannot be counted");
        if (t0 / dt > double(MaxNuoviIstanti))
            throw CommandError("the first time " + numero(t0) +
                               " lies more than 1000000 time steps after time 0");
        double s = 0;
        while (t0 > s + mEps) {
            mIstanti.emplace_back();
            s += dt;
        }
    }
}

size_t CostruttoreIstanti::colloca(double t)
{
    if (mPrimaRiga) {
        mPrimaRiga = false;
        mIstanti.emplace_back();
        mCorrente = t;
        return mIstanti.size() - 1;
    }
    if (t > mCorrente + mEps) {
        if (!(mDt > 0))
            throw CommandError("the time " + NumberFormat::formatGeneral(t, mFormato) +
                               " follows a time step of " + NumberFormat::formatGeneral(mDt, mFormato) +
                               ": the instants cannot advance");
        if ((t - mCorrente) / mDt > double(MaxNuoviIstanti))
            throw CommandError("the time " + NumberFormat::formatGeneral(t, mFormato) +
                               " jumps more than 1000000 time steps ahead of " +
                               NumberFormat::formatGeneral(mCorrente, mFormato));
        if (double(mIstanti.size()) + (t - mCorrente) / mDt > double(mMaxIstanti))
            throw CommandError("the time " + NumberFormat::formatGeneral(t, mFormato) +
                               " would make the dataset more than " + std::to_string(mMaxIstanti) +
                               " instants long");
        do {
            if (t < mCorrente - mEps) break;
            mCorrente += mDt;
            mIstanti.emplace_back();
        } while (!(t < mCorrente + mDt - mEps));
    }
    return mIstanti.size() - 1;
}

std::optional<std::string> completaDataset(StatoDataset& d, double dt, NumberFormat::Format formato)
{
    for (size_t i = 0; i < d.Istanti.size(); ++i) {
        auto& lista = d.Istanti[i];
        if (!lista.Voci.empty()) continue;
        Voce voce;
        voce.Chiave = "-1";
        Veicolo& v = voce.V;
        v.Istante = double(i) * dt;
        v.Identificativo = -1;
        v.Velocita = 0;
        v.Lunghezza = 0.1;
        v.Larghezza = 0.1;
        v.LunghezzaSagoma = 0.1;
        v.LarghezzaSagoma = 0.1;
        v.AngoloRotazione = 0;
        v.Spigoli[TopLeft] = {0.0f, 0.1f};
        v.Spigoli[TopRight] = {0.1f, 0.1f};
        v.Spigoli[BottomRight] = {0.1f, 0.0f};
        v.Spigoli[BottomLeft] = {0.0f, 0.0f};
        lista.Voci.push_back(std::move(voce));
    }
    d.EstensioneX += 10;
    d.EstensioneY += 20;
    const double eps = std::fabs(dt) * 1e-6;
    for (size_t i = 1; i < d.Istanti.size(); ++i) {
        double a = d.Istanti[i].Voci[0].V.Istante;
        double b = d.Istanti[i - 1].Voci[0].V.Istante;
        if (a - b > dt + eps) {
            return "ATTENZIONE.\r\nProblema tra gli intervalli: " + NumberFormat::formatGeneral(a, formato) +
                   "..." + NumberFormat::formatGeneral(b, formato);
        }
    }
    return std::nullopt;
}

DimensioniDisegno dimensioniDisegno(double estensioneX, double estensioneY, double scala)
{
    return {NumberFormat::rnd(scala * estensioneX), NumberFormat::rnd(scala * estensioneY)};
}

std::vector<std::string> elencaFile(const std::string& folder, const std::string& extension)
{
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code ec;
    fs::directory_iterator it(folder.empty() ? std::string(".") : folder, ec);
    if (ec) return names;
    for (const auto& entry : it) {
        std::error_code e2;
        if (!entry.is_regular_file(e2)) continue;
        std::string name = entry.path().filename().string();
        if (name.empty() || name[0] == '.') continue;
        if (name.size() < extension.size()) continue;
        if (name.compare(name.size() - extension.size(), extension.size(), extension) != 0) continue;
        names.push_back(name);
    }
    auto lower = [](std::string s) {
        for (char& c : s)
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        return s;
    };
    std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        std::string la = lower(a), lb = lower(b);
        if (la != lb) return la < lb;
        return a < b;
    });
    return names;
}

ChiaviDaNomi::ChiaviDaNomi(const std::vector<std::string>& nomi)
{
    mPosizioni.reserve(nomi.size());
    for (size_t k = 0; k < nomi.size(); ++k) mPosizioni.emplace(nomi[k], k);  // the first of a repeated id
}

std::string ChiaviDaNomi::operator()(const std::string& testo) const
{
    const auto trovato = mPosizioni.find(testo);
    // The key of the vehicle named by entry k: its identifier k + 1 (nomeProprio).
    return trovato == mPosizioni.end() ? testo : std::to_string(trovato->second + 1);
}

std::string StatoDataset::chiaveDaNome(const std::string& testo) const { return ChiaviDaNomi(NomiVeicoli)(testo); }

std::string StatoDataset::nomeDaChiave(const std::string& chiave) const
{
    // Only a key that is an identifier as written (digits, no leading zero) stands for one.
    if (NomiVeicoli.empty() || chiave.empty() || chiave.size() > 10 || chiave[0] == '0'
        || chiave.find_first_not_of("0123456789") != std::string::npos)
        return chiave;
    const std::string* nome = nomeProprio(&NomiVeicoli, std::stoll(chiave));
    return nome ? *nome : chiave;
}
