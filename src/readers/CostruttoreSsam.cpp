#include "readers/CostruttoreSsam.h"

#include "base/NumberFormat.h"
#include "model/Geometria.h"
#include "readers/ListeRiservate.h"

#include <cmath>

namespace {

// The value in single precision, rounded for certain. GCC 12 at -O2 and above, when it packs
// the rear point's conversions into vector code, goes on using the unrounded doubles for the
// heading and the offset; a vehicle straight ahead on feet coordinates then leans by 0.2°.
float singola(double v)
{
    volatile float f = float(v);
    return f;
}

} // namespace

void MinimiSsam::aggiungi(const RigaVeicoloSsam& riga)
{
    // Front before rear, each compared in double with the single-precision minimum so far.
    for (double x : {riga.FrontX, riga.RearX})
        if (x < mX) mX = float(x);
    for (double y : {riga.FrontY, riga.RearY})
        if (y < mY) mY = float(y);
}

double MinimiSsam::offsetX() const { return mX < 0 ? -double(mX) : 10 - double(mX); }

double MinimiSsam::offsetY() const { return std::fabs(double(mY)); }

bool PassoSsam::tempo(double t)
{
    if (mTempi++ == 0) mPrimo = t;
    if (mPasso >= 0) {
        mPasso = t - mPasso;
        return true;
    }
    mPasso = t;
    return false;
}

CostruttoreSsam::CostruttoreSsam(const MinimiSsam& minimi, const PassoSsam& passo,
                                 std::function<void(const std::string&)> console)
    : mIstanti(mLetto.Dataset.Istanti, passo.passo(), passo.primoTempo(), NumberFormat::Point),
      mOffsetX(minimi.offsetX()),
      mOffsetY(minimi.offsetY()),
      mConsole(std::move(console))
{
    mLetto.PassoTemporale = passo.passo();
}

void CostruttoreSsam::riserva(const std::vector<uint32_t>& conteggi)
{
    mRiservate = ListeIstanti(conteggi.size());
    allocaIstanti(mRiservate, conteggi);
    // Lists too large for the heap are mapped one by one: collapsed into huge pages here.
    riservaIstanti(mRiservate, conteggi, 0, conteggi.size());
}

void CostruttoreSsam::tempo(double t) { mCorrente = mIstanti.colloca(t); }

void CostruttoreSsam::veicolo(const RigaVeicoloSsam& riga)
{
    auto& istanti = mLetto.Dataset.Istanti;
    auto& voci = istanti[mCorrente].Voci;
    if (voci.empty()) {
        // An instant's lines come one after another: its list is taken when the first arrives.
        if (mCorrente < mRiservate.size() && mRiservate[mCorrente].Voci.capacity() > 0)
            voci.swap(mRiservate[mCorrente].Voci);
        else if (mCorrente > 0)
            voci.reserve(istanti[mCorrente - 1].Voci.size() + 4);
    }
    voci.emplace_back();
    Voce& voce = voci.back();
    voce.Chiave.assign(riga.Chiave);
    Veicolo& v = voce.V;
    v.Istante = riga.Tempo;
    v.Identificativo = riga.Identificativo;
    v.Corsia = riga.Corsia;
    v.Lunghezza = v.LunghezzaSagoma = riga.Lunghezza;
    v.Larghezza = v.LarghezzaSagoma = riga.Larghezza;
    v.Velocita = riga.Velocita;
    v.Accelerazione = riga.Accelerazione;
    v.Modello = "none";
    v.Guidatore = "none";
    applicaPesoPredefinito(v);

    // Screen frame: X shifted, Y mirrored (it grows downwards on every drawing).
    const PuntoF fronte{singola(riga.FrontX + mOffsetX), singola(1e6 - (riga.FrontY + mOffsetY))};
    const PuntoF retro{singola(riga.RearX + mOffsetX), singola(1e6 - (riga.RearY + mOffsetY))};
    v.AngoloRotazione = CalcolaAngoloDirezione(retro.X, retro.Y, fronte.X, fronte.Y);
    double dx = 0, dy = 0;
    CalcolaScostamentoCoordinate(retro.X, retro.Y, fronte.X, fronte.Y, v.Larghezza / 2, dx, dy, mConsole);
    v.Spigoli[TopLeft] = {float(double(retro.X) + dx), float(double(retro.Y) + dy)};
    const auto altri = CalcolaRettangolo(v.Spigoli[TopLeft], v.AngoloRotazione, v.Lunghezza, v.Larghezza);
    v.Spigoli[TopRight] = altri[0];
    v.Spigoli[BottomRight] = altri[1];
    v.Spigoli[BottomLeft] = altri[2];
}

DatasetLetto CostruttoreSsam::fine()
{
    StatoDataset& d = mLetto.Dataset;
    // Vertical shift: the smallest corner Y lands on 20.
    double yMin = 1e9;
    for (const auto& lista : d.Istanti)
        for (const auto& voce : lista.Voci)
            for (const auto& p : voce.V.Spigoli)
                if (p.Y < yMin) yMin = p.Y;
    d.EstensioneX = 0;
    d.EstensioneY = 0;
    for (auto& lista : d.Istanti)
        for (auto& voce : lista.Voci) {
            for (auto& p : voce.V.Spigoli) p.Y = float(double(p.Y) - yMin + 20);
            calcolaRiquadro(voce.V);
            estendi(d, voce.V);
        }

    mLetto.Formato = NumberFormat::Comma;
    mLetto.Messaggio = completaDataset(d, mLetto.PassoTemporale, NumberFormat::Comma);
    return std::move(mLetto);
}
