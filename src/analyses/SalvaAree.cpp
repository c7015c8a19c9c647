#include "analyses/SalvaAree.h"

#include "analyses/DipingiSessione.h"
#include "analyses/LetturaImpostazioni.h"
#include "analyses/NomiFile.h"
#include "maps/MatriciAree.h"
#include "maps/Pittura.h"
#include "base/AtomicFile.h"

const char* const NienteDaSalvare =
    "There is nothing to save yet: run an analysis with \"Analyze dangerous areas\" on first.";

namespace {

ParametriMappe parametri(const Sessione& s)
{
    ParametriMappe p;
    p.Scala = s.Imp.Scala;
    // The network polygons follow the scale typed now; with no network it is not read.
    if (!s.Rete.Archi.empty() || !s.Rete.Ostacoli.empty()) p.ScalaRete = leggiScala(s.Campi, s.Formato);
    p.Formato = s.Formato;
    p.LatoArea = s.Risultati.Griglia.LatoArea;
    p.EstensioneX = s.Dataset.EstensioneX;
    p.EstensioneY = s.Dataset.EstensioneY;
    return p;
}

// The values, the parameters (a scale text that is not a number throws here) and the network
// are taken now; the six images are painted when somebody looks at them.
void dipingiAree(Sessione& s, PitturaDifferita::Bersaglio b, ValoriAree valori, const TitoliAree& titoli)
{
    ridipingi(s, b, [valori = std::move(valori), par = parametri(s), titoli, rete = reteDaDipingere(s), b](Sessione& s) {
        DisegnaMappeAree(b == PitturaDifferita::AreeEnergia ? s.AreeEnergia : s.AreeCollisioni, valori, *rete, par,
                         titoli);
    });
}

bool salvaImmagini(Sessione& s, const ImmaginiAree& im, MappeDi mappe, const std::string& nome)
{
    completaPittura(s);
    if (!im.Disegnate) {
        s.Ui->messaggio(NienteDaSalvare);
        return false;
    }
    const SuffissoUscite suffisso = suffissoUscite(s.Campi);
    const std::string cartella = cartellaTabelle(s.Dataset.CartellaDataset, nome);
    createFolder(cartella);
    for (int t = 0; t < 3; ++t) {
        const std::string path = fileMappaAree(cartella, mappe, TipoMappa(t), suffisso);
        salvaPng(im.Mappe[size_t(t)], path);
        s.FileScritti.push_back(path);
    }
    for (int t = 0; t < 3; ++t) {
        const std::string path = fileLegendaAree(cartella, mappe, TipoMappa(t), suffisso);
        salvaPng(im.Legende[size_t(t)], path);
        s.FileScritti.push_back(path);
    }
    return true;
}

bool salvaMatrici(Sessione& s, MappeDi mappe, const std::string& nome)
{
    const Griglia& g = s.Risultati.Griglia;
    if (g.vuota()) {
        s.Ui->messaggio(NienteDaSalvare);
        return false;
    }
    const ValoriAree valori = mappe == MappeDi::Collisioni ? valoriCollisioni(g) : valoriEnergia(g);
    std::array<std::string, 3> testi;
    for (int t = 0; t < 3; ++t)
        testi[size_t(t)] = testoMatrice(intestazioneMatrice(TipoMappa(t)), valori.Valori[size_t(t)], valori.Righe,
                                        valori.Colonne, g.LatoArea, s.Formato);
    const SuffissoUscite suffisso = suffissoUscite(s.Campi);
    const std::string cartella = cartellaTabelle(s.Dataset.CartellaDataset, nome);
    createFolder(cartella);
    for (int t = 0; t < 3; ++t) {
        const std::string path = fileMatriceAree(cartella, mappe, TipoMappa(t), suffisso);
        writeFileAtomically(path, testi[size_t(t)]);
        s.FileScritti.push_back(path);
    }
    if (mappe == MappeDi::Energia)
        for (const MatriceExtra& m : matriciExtra(g)) {
            const std::string path = fileMatriceExtra(cartella, m.Quantita, suffisso);
            writeFileAtomically(path, testoMatrice(intestazioneMatrice(Totale), m.Valori, g.righe(), g.colonne(),
                                                   g.LatoArea, s.Formato, m.Formato));
            s.FileScritti.push_back(path);
        }
    return true;
}

} // namespace

void DisegnaAreeCollisioni(Sessione& s)
{
    if (s.Risultati.Griglia.vuota()) return;
    dipingiAree(s, PitturaDifferita::AreeCollisioni, valoriCollisioni(s.Risultati.Griglia), titoliCollisioni());
}

void DisegnaAreeEnergia(Sessione& s)
{
    if (s.Risultati.Griglia.vuota()) return;
    dipingiAree(s, PitturaDifferita::AreeEnergia, valoriEnergia(s.Risultati.Griglia), titoliEnergia());
}

bool SalvaImmaginiCollisioni(Sessione& s, const std::string& nome)
{
    return salvaImmagini(s, s.AreeCollisioni, MappeDi::Collisioni, nome);
}

bool SalvaImmaginiEnergia(Sessione& s, const std::string& nome)
{
    return salvaImmagini(s, s.AreeEnergia, MappeDi::Energia, nome);
}

bool SalvaMatriciCollisioni(Sessione& s, const std::string& nome)
{
    return salvaMatrici(s, MappeDi::Collisioni, nome);
}

bool SalvaMatriciEnergia(Sessione& s, const std::string& nome)
{
    return salvaMatrici(s, MappeDi::Energia, nome);
}
