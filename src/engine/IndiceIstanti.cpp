#include "engine/IndiceIstanti.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>

namespace {

bool regolare(const GrigliaRiquadri::Riquadro& r)
{
    return std::isfinite(r.MinX) && std::isfinite(r.MinY) && std::isfinite(r.MaxX) && std::isfinite(r.MaxY)
        && r.MinX <= r.MaxX && r.MinY <= r.MaxY;
}

// Cells per axis are capped so that a few far outliers cannot blow up the memory.
constexpr int MaxCelleAsse = 2048;
// A box spanning more cells than this is cheaper to keep among the candidates of every query.
constexpr long long MaxCelleRiquadro = 64;
constexpr double LatoPerRiquadro = 1.5;
constexpr double CellePerRiquadro = 4;

} // namespace

void GrigliaRiquadri::costruisci(const std::vector<Riquadro>& riquadri, const std::vector<int32_t>& posizioni,
                                 const std::vector<int32_t>& gruppi)
{
    mElementi.clear();
    mSempre.clear();

    double minX = 0, minY = 0, maxX = 0, maxY = 0, somma = 0;
    long long regolari = 0;
    for (const Riquadro& r : riquadri) {
        if (!regolare(r)) continue;
        if (regolari == 0) {
            minX = r.MinX; minY = r.MinY; maxX = r.MaxX; maxY = r.MaxY;
        } else {
            minX = std::min(minX, double(r.MinX)); minY = std::min(minY, double(r.MinY));
            maxX = std::max(maxX, double(r.MaxX)); maxY = std::max(maxY, double(r.MaxY));
        }
        somma += std::max(double(r.MaxX) - r.MinX, double(r.MaxY) - r.MinY);
        ++regolari;
    }

    // Cells about a typical box wide, and no more than about four per box: traffic fills
    // only the roads, so most cells stay empty and the boxes crowd into the others.
    const double larghezza = maxX - minX, altezza = maxY - minY;
    double lato = regolari > 0 ? LatoPerRiquadro * somma / double(regolari) : 1;
    if (regolari > 0) lato = std::max(lato, std::sqrt(larghezza * altezza / (CellePerRiquadro * double(regolari))));
    if (!(lato > 0) || !std::isfinite(lato)) lato = 1;
    while (larghezza / lato >= MaxCelleAsse || altezza / lato >= MaxCelleAsse) lato *= 2;
    mOrigineX = minX;
    mOrigineY = minY;
    mInverso = 1 / lato;
    mNx = static_cast<int>(larghezza / lato) + 1;
    mNy = static_cast<int>(altezza / lato) + 1;
    mUltimaX = mNx - 1;
    mUltimaY = mNy - 1;

    const size_t celle = size_t(mNx) * size_t(mNy);
    mInizi.assign(celle + 1, 0);
    std::vector<char> sempre(riquadri.size(), 0);
    for (size_t b = 0; b < riquadri.size(); ++b) {
        const Riquadro& r = riquadri[b];
        if (!regolare(r)) { sempre[b] = 1; continue; }
        const int x0 = cellaX(r.MinX), x1 = cellaX(r.MaxX), y0 = cellaY(r.MinY), y1 = cellaY(r.MaxY);
        if ((long long)(x1 - x0 + 1) * (y1 - y0 + 1) > MaxCelleRiquadro) { sempre[b] = 1; continue; }
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) ++mInizi[size_t(y) * size_t(mNx) + size_t(x) + 1];
    }
    for (size_t c = 0; c < celle; ++c) mInizi[c + 1] += mInizi[c];
    mElementi.resize(size_t(mInizi[celle]));
    std::vector<int32_t> riempimento(mInizi.begin(), mInizi.end() - 1);
    for (size_t b = 0; b < riquadri.size(); ++b) {
        const Elemento e{posizioni[b], gruppi.empty() ? NessunGruppo : gruppi[b], riquadri[b]};
        if (sempre[b]) { mSempre.push_back(e); continue; }
        const Riquadro& r = riquadri[b];
        const int x0 = cellaX(r.MinX), x1 = cellaX(r.MaxX), y0 = cellaY(r.MinY), y1 = cellaY(r.MaxY);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                mElementi[size_t(riempimento[size_t(y) * size_t(mNx) + size_t(x)]++)] = e;
    }
}

namespace {

// FNV-1a over the bytes with ASCII capitals folded, as equalsIgnoreCase folds them.
uint32_t hashChiave(std::string_view chiave)
{
    uint32_t h = 2166136261u;
    for (char c : chiave) {
        unsigned char b = static_cast<unsigned char>(c);
        if (b >= 'A' && b <= 'Z') b = static_cast<unsigned char>(b - 'A' + 'a');
        h = (h ^ b) * 16777619u;
    }
    return h;
}

} // namespace

IndiceIstanti::IndiceIstanti(const ListeIstanti& istanti)
    : mIstanti(istanti), mGriglie(istanti.size()), mChiavi(istanti.size()),
      mPronte(new std::atomic<bool>[istanti.size()]), mPrecedenti(istanti.size()),
      mPrecedentiPronti(new std::atomic<bool>[istanti.size()])
{
    for (size_t k = 0; k < istanti.size(); ++k) {
        mPronte[k].store(false, std::memory_order_relaxed);
        mPrecedentiPronti[k].store(false, std::memory_order_relaxed);
    }
}

void IndiceIstanti::costruisci(int k) const
{
    const ListaIstante& lista = mIstanti[size_t(k)];
    std::vector<GrigliaRiquadri::Riquadro> riquadri;
    std::vector<int32_t> posizioni, identificativi;
    riquadri.reserve(lista.Voci.size());
    posizioni.reserve(lista.Voci.size());
    identificativi.reserve(lista.Voci.size());
    std::vector<Chiave>& chiavi = mChiavi[size_t(k)];
    chiavi.clear();
    chiavi.reserve(lista.Voci.size());
    for (int m = 0; m < lista.count(); ++m) {
        chiavi.push_back({hashChiave(lista.chiave(m)), m});
        const Veicolo& v = lista.veicolo(m);
        if (v.Identificativo < 0) continue;
        riquadri.push_back({v.MinX, v.MinY, v.MaxX, v.MaxY});
        posizioni.push_back(m);
        identificativi.push_back(v.Identificativo);
    }
    std::sort(chiavi.begin(), chiavi.end());
    mGriglie[size_t(k)].costruisci(riquadri, posizioni, identificativi);
}

void IndiceIstanti::costruisciUnaVolta(int k) const
{
    std::lock_guard<std::mutex> lock(mCostruzioni[size_t(k) % kStrisce]);
    if (mPronte[size_t(k)].load(std::memory_order_relaxed)) return;
    costruisci(k);
    mPronte[size_t(k)].store(true, std::memory_order_release);
}

// Takes the grids' locks of k, k - 1 and k - 2 inside its own; a grid's build takes no other.
void IndiceIstanti::costruisciPrecedentiUnaVolta(int k) const
{
    std::lock_guard<std::mutex> lock(mCostruzioniPrecedenti[size_t(k) % kStrisce]);
    if (mPrecedentiPronti[size_t(k)].load(std::memory_order_relaxed)) return;
    costruisciPrecedenti(k);
    mPrecedentiPronti[size_t(k)].store(true, std::memory_order_release);
}

void IndiceIstanti::libera(int k) const
{
    const size_t i = size_t(k);
    mPronte[i].store(false, std::memory_order_relaxed);
    mPrecedentiPronti[i].store(false, std::memory_order_relaxed);
    mGriglie[i] = GrigliaRiquadri{};
    std::vector<Chiave>().swap(mChiavi[i]);
    std::vector<int32_t>().swap(mPrecedenti[i]);
}

// Both key tables are sorted by hash, then list position: one pass over the two finds, for
// every entry, the run of equal hashes back there; equal hashes come in list order, so the first
// true match among them is the list's first match.
void IndiceIstanti::costruisciPrecedenti(int k) const
{
    const ListaIstante& lista = mIstanti[size_t(k)];
    std::vector<int32_t>& precedenti = mPrecedenti[size_t(k)];
    precedenti.assign(2 * lista.Voci.size(), -1);
    assicura(k);
    const std::vector<Chiave>& qui = mChiavi[size_t(k)];
    for (int indietro = 1; indietro <= 2 && indietro <= k; ++indietro) {
        const int kk = k - indietro;
        assicura(kk);
        const std::vector<Chiave>& la = mChiavi[size_t(kk)];
        const ListaIstante& listaLa = mIstanti[size_t(kk)];
        auto it = la.begin();
        for (const Chiave& c : qui) {
            while (it != la.end() && it->Hash < c.Hash) ++it;
            const std::string& chiave = lista.chiave(c.Posizione);
            for (auto jt = it; jt != la.end() && jt->Hash == c.Hash; ++jt)
                if (equalsIgnoreCase(listaLa.chiave(jt->Posizione), chiave)) {
                    precedenti[2 * size_t(c.Posizione) + size_t(indietro - 1)] = jt->Posizione;
                    break;
                }
        }
    }
}

void IndiceIstanti::preparaIndici() const
{
    for (size_t k = 0; k < mIstanti.size(); ++k) griglia(static_cast<int>(k));
}

IndiceOstacoli::IndiceOstacoli(const std::vector<Ostacolo>& ostacoli) : mOstacoli(ostacoli)
{
    std::vector<GrigliaRiquadri::Riquadro> riquadri;
    std::vector<int32_t> posizioni;
    for (size_t o = 0; o < ostacoli.size(); ++o) {
        const auto& s = ostacoli[o].Spigoli;
        GrigliaRiquadri::Riquadro r{s[0].X, s[0].Y, s[0].X, s[0].Y};
        bool numeri = true;
        for (const PuntoF& p : s) {
            numeri = numeri && !std::isnan(p.X) && !std::isnan(p.Y);
            r.MinX = std::min(r.MinX, p.X); r.MaxX = std::max(r.MaxX, p.X);
            r.MinY = std::min(r.MinY, p.Y); r.MaxY = std::max(r.MaxY, p.Y);
        }
        // An outline with a NaN corner is left to the exact test of every query.
        if (!numeri) {
            const float nan = std::numeric_limits<float>::quiet_NaN();
            r = {nan, nan, nan, nan};
        }
        riquadri.push_back(r);
        posizioni.push_back(static_cast<int32_t>(o));
    }
    mGriglia.costruisci(riquadri, posizioni);
}
