#include "analyses/Comandi.h"

#include "analyses/DipingiSessione.h"
#include "analyses/LetturaAnticipata.h"
#include "analyses/LetturaImpostazioni.h"
#include "maps/Pittura.h"
#include "maps/DisegnoRete.h"
#include "base/Errors.h"
#include "base/NumberFormat.h"
#include "readers/LettoreFcd.h"
#include "readers/LettoreHighD.h"
#include "readers/LettoreKestrel.h"
#include "readers/LettoreNgsim.h"
#include "readers/LettoreRete.h"
#include "readers/LettoreReteSumo.h"
#include "readers/LettoreSsam.h"
#include "readers/LettoreTrj.h"
#include "readers/TabellaKestrel.h"
#include "readers/TipoTraiettorie.h"

#include <algorithm>

const char* const FiltroTabellaConvertita = "file di testo|*.txt";

namespace {

void disegnaReteCaricata(Sessione& s, double scala);

bool finisceCon(const std::string& testo, const std::string& fine)
{
    return testo.size() >= fine.size() && testo.compare(testo.size() - fine.size(), fine.size(), fine) == 0;
}

// SUMO writes its inputs with these endings beside its outputs; they are no trajectories.
const char* const kIngressiSumo[] = {".net.xml", ".rou.xml", ".add.xml", ".poly.xml", ".sumocfg",
                                     ".net.xml.gz", ".rou.xml.gz", ".add.xml.gz", ".poly.xml.gz"};

// The trajectory files of a simulator kind in a folder, sorted as elencaFile sorts.
std::vector<std::string> elencaFileTipo(const std::string& cartella, const std::string& tipo)
{
    if (tipo == "HIGHD") return elencaFile(cartella, "_tracks.csv");
    if (tipo != "SUMO") return elencaFile(cartella, ".csv");
    std::vector<std::string> nomi = elencaFile(cartella, ".xml");
    for (std::string& n : elencaFile(cartella, ".xml.gz")) nomi.push_back(std::move(n));
    std::erase_if(nomi, [](const std::string& n) {
        for (const char* e : kIngressiSumo)
            if (finisceCon(n, e)) return true;
        return false;
    });
    auto minuscolo = [](std::string t) {
        for (char& c : t)
            if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        return t;
    };
    std::sort(nomi.begin(), nomi.end(), [&](const std::string& a, const std::string& b) {
        const std::string la = minuscolo(a), lb = minuscolo(b);
        return la != lb ? la < lb : a < b;
    });
    return nomi;
}

// The name of a simulator file without its kind's ending (".xml.gz", ".xml", "_tracks.csv",
// ".csv").
std::string nomeSimulatore(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    std::string nome = slash == std::string::npos ? path : path.substr(slash + 1);
    for (const char* e : {".xml.gz", ".xml", "_tracks.csv", ".csv"}) {
        if (finisceCon(nome, e) && nome.size() > std::char_traits<char>::length(e)) {
            nome.resize(nome.size() - std::char_traits<char>::length(e));
            break;
        }
    }
    return nome;
}

// The file name without its folder and without its last four characters (whatever they are).
std::string nomeSenzaEstensione(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    std::string nome = slash == std::string::npos ? path : path.substr(slash + 1);
    for (int k = 0; k < 4 && !nome.empty(); ++k) {
        // Characters, not bytes: drop UTF-8 continuation bytes with their lead byte.
        while (!nome.empty() && (static_cast<unsigned char>(nome.back()) & 0xC0) == 0x80) nome.pop_back();
        if (!nome.empty()) nome.pop_back();
    }
    return nome;
}

std::string cartellaDi(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return path.substr(0, slash);
}

// Name, title and file list change before the file is read.
void preparaCaricamento(Sessione& s, const std::string& path, const std::string& estensione)
{
    StatoDataset& d = s.Dataset;
    d.NomeDataset = nomeSenzaEstensione(path);
    s.TitoloFinestra = "Analisi distrazione alla guida - " + d.NomeDataset;
    if (!(d.AnalisiMultiplaInCorso && s.Campi.AnalizzaFileSingolarmente)) {
        d.CartellaDataset = cartellaDi(path);
        d.ListaFile = elencaFile(d.CartellaDataset + d.SeparatoreCartelle, estensione);
    }
}

// As preparaCaricamento, for the simulator kinds: the name without the kind's ending, the
// folder's files of the kind.
void preparaCaricamentoSimulatore(Sessione& s, const std::string& path, const std::string& tipo)
{
    StatoDataset& d = s.Dataset;
    d.NomeDataset = nomeSimulatore(path);
    s.TitoloFinestra = "Analisi distrazione alla guida - " + d.NomeDataset;
    if (!(d.AnalisiMultiplaInCorso && s.Campi.AnalizzaFileSingolarmente)) {
        d.CartellaDataset = cartellaDi(path);
        d.ListaFile = elencaFileTipo(d.CartellaDataset + d.SeparatoreCartelle, tipo);
    }
}

// Drawings beyond the pixel limit are left out; the user learns why and what to change.
void avvisaDisegniTroppoGrandi(Sessione& s, const DimensioniDisegno& dimensioni)
{
    if (!Pittura::troppoGrande(dimensioni.Larghezza, dimensioni.Altezza)) return;
    s.Ui->messaggio("The drawings would be " + std::to_string(dimensioni.Larghezza) + " x " +
                    std::to_string(dimensioni.Altezza) +
                    " pixels, too large to draw: they are left out. Lower the scale to draw them.");
}

// Whether a load comes from the user (the missing-column message is shown to them) or from
// a list (the file fails to load like any other faulty file).
enum class Origine { Utente, Lista };

// The records read are swapped in, and the drawings sized at the scale typed now, only once
// both are known to be good. False when the file lacks the needed columns.
template <typename Lettore>
bool carica(Sessione& s, const std::string& path, Lettore lettore, Origine origine = Origine::Lista)
{
    // A failed load leaves no dataset; freeing the old one first also halves the peak memory.
    s.Dataset.Istanti = ListeIstanti();
    s.Dataset.NomiVeicoli.clear();
    DatasetLetto letto = lettore();
    StatoDataset& d = s.Dataset;
    if (letto.Completo) {
        adottaEstensioni(s, letto.Dataset.EstensioneX, letto.Dataset.EstensioneY, letto.Formato);
        d.Istanti = std::move(letto.Dataset.Istanti);
        d.NomiVeicoli = std::move(letto.Dataset.NomiVeicoli);
    }
    s.Formato = letto.Formato;
    if (!letto.Completo && origine == Origine::Lista)
        throw ParseError(path + ": " + letto.Messaggio.value_or(MessaggioColonneMancanti));
    if (letto.Messaggio) s.Ui->messaggio(*letto.Messaggio);
    return letto.Completo;
}

// An SSAM load (text or binary) offers to save what it read as a KESTREL table, except in a
// pooled analysis.
void offriTabellaConvertita(Sessione& s)
{
    if (s.Dataset.AnalisiMultiplaInCorso) return;
    const auto scelto = s.Ui->chiediFileSalvataggio(".txt", FiltroTabellaConvertita, s.Dataset.NomeDataset);
    if (scelto) scriviTabellaKestrel(s.Dataset.Istanti, *scelto, s.Formato);
}

// The steps of a KESTREL and of an SSAM load around the reading itself, which `leggi` does
// (a reader now, or a read done ahead). A .trj file is an SSAM file in binary: the same steps,
// with its own extension for the file list.
// A KESTREL load switches to the comma before it reads, whatever comes of it; an SSAM load
// only once it succeeded.
template <typename Lettore>
bool caricaKestrel(Sessione& s, const std::string& path, Lettore leggi, Origine origine = Origine::Lista)
{
    s.Formato = NumberFormat::Comma;
    preparaCaricamento(s, path, ".txt");
    return carica(s, path, leggi, origine);
}

template <typename Lettore>
bool caricaSsam(Sessione& s, const std::string& path, const char* estensione, Lettore leggi,
                Origine origine = Origine::Lista)
{
    preparaCaricamento(s, path, estensione);
    const bool caricato = carica(s, path, leggi, origine);
    offriTabellaConvertita(s);
    return caricato;
}

// Every simulator load leaves the comma in force, as a KESTREL load does.
template <typename Lettore>
void caricaSimulatore(Sessione& s, const std::string& path, const char* tipo, Lettore leggi)
{
    s.Formato = NumberFormat::Comma;
    preparaCaricamentoSimulatore(s, path, tipo);
    carica(s, path, leggi);
}

} // namespace

void adottaEstensioni(Sessione& s, double estensioneX, double estensioneY, NumberFormat::Format formato)
{
    const DimensioniDisegno dimensioni = dimensioniDisegno(estensioneX, estensioneY, leggiScala(s.Campi, formato));
    StatoDataset& d = s.Dataset;
    d.EstensioneX = estensioneX;
    d.EstensioneY = estensioneY;
    d.LarghezzaDisegno = dimensioni.Larghezza;
    d.AltezzaDisegno = dimensioni.Altezza;
    avvisaDisegniTroppoGrandi(s, dimensioni);
    using Pittura::Risoluzione;
    // Sized, not wiped: a pooled run adds each dataset's dots to what the earlier ones drew,
    // and so it never shrinks the drawing under them. The sizes an image already has are
    // those at painting time, which may come later than this load.
    const bool congiunta = d.AnalisiMultiplaInCorso && !s.Campi.AnalizzaFileSingolarmente;
    const int w = d.LarghezzaDisegno, h = d.AltezzaDisegno;
    dipingi(s, PitturaDifferita::Disegno, [congiunta, w, h](Sessione& s) {
        QImage& im = s.Disegni.Disegno_IMG;
        QSize disegno(w, h);
        if (congiunta && !im.isNull()) disegno = disegno.expandedTo(im.size());
        im = Pittura::ridimensionata(im, disegno.width(), disegno.height(), Risoluzione::Piattaforma);
    });
    dipingi(s, PitturaDifferita::Mappa, [w, h](Sessione& s) {
        s.Disegni.Mappa_IMG = Pittura::ridimensionata(s.Disegni.Mappa_IMG, w, h, Risoluzione::Piattaforma);
    });
    // The drift drawing, once an analysis made it, grows with the collision drawing so that
    // a larger dataset later in a pooled run finds room for its dots there too.
    dipingi(s, PitturaDifferita::Sbandamenti, [w, h](Sessione& s) {
        QImage& im = s.Disegni.Sbandamenti_IMG;
        const QSize drift = im.size();
        if (!im.isNull() && (drift.width() < w || drift.height() < h))
            im = Pittura::ridimensionata(im, std::max(drift.width(), w), std::max(drift.height(), h), Risoluzione::Fissa);
    });
}

void caricaDatasetKestrel(Sessione& s, const std::string& path)
{
    caricaKestrel(s, path, [&] { return leggiKestrel(path); });
}

void caricaDatasetSsam(Sessione& s, const std::string& path)
{
    caricaSsam(s, path, ".csv", [&] {
        return leggiSsam(path, [&s](const std::string& riga) { s.Console.push_back(riga); });
    });
}

void caricaDatasetTrj(Sessione& s, const std::string& path)
{
    caricaSsam(s, path, ".trj", [&] {
        return leggiTrj(path, [&s](const std::string& riga) { s.Console.push_back(riga); });
    });
}

void caricaDatasetLetto(Sessione& s, LetturaAnticipata& lettura)
{
    const std::string& path = lettura.path();
    if (lettura.tipoSorgente() == "KESTREL") {
        caricaKestrel(s, path, [&] { return lettura.prendi(); });
        return;
    }
    caricaSsam(s, path, lettura.tipoSorgente() == "TRJ" ? ".trj" : ".csv", [&] {
        lettura.attendi();
        // The lines the reader wrote while it ran, also those before a failure.
        s.Console.insert(s.Console.end(), lettura.console().begin(), lettura.console().end());
        return lettura.prendi();
    });
}

void caricaDatasetFcd(Sessione& s, const std::string& path)
{
    caricaSimulatore(s, path, "SUMO", [&] { return leggiFcd(path, s.Simulatore); });
}

void caricaDatasetHighD(Sessione& s, const std::string& path)
{
    caricaSimulatore(s, path, "HIGHD", [&] { return leggiHighD(path, s.Simulatore.OgniN); });
}

void caricaDatasetNgsim(Sessione& s, const std::string& path)
{
    caricaSimulatore(s, path, "NGSIM", [&] { return leggiNgsim(path); });
}

std::vector<std::string> elencaFileSorgente(const std::string& cartella, const std::string& tipo)
{
    if (tipo == "KESTREL") return elencaFile(cartella, ".txt");
    if (tipo == "SSAM") return elencaFile(cartella, ".csv");
    return elencaFileTipo(cartella, tipo);
}

void caricaDatasetDaLista(Sessione& s, const std::string& path)
{
    const std::string& tipo = s.Dataset.TipoSorgente;
    if (tipo == "KESTREL")
        caricaDatasetKestrel(s, path);
    else if (tipo == "SUMO")
        caricaDatasetFcd(s, path);
    else if (tipo == "HIGHD")
        caricaDatasetHighD(s, path);
    else if (tipo == "NGSIM")
        caricaDatasetNgsim(s, path);
    else if (tipo == "TRJ")
        caricaDatasetTrj(s, path);
    else
        caricaDatasetSsam(s, path);
}

std::string tipoTraiettorie(const std::string& path) { return riconosciTipoTraiettorie(path); }

namespace {

// A load the user asked for: the file list that follows is of its kind, and no pooled
// analysis is running any more.
void avviaCaricamento(Sessione& s, const std::string& tipo)
{
    s.Dataset.TipoSorgente = tipo;
    s.Dataset.AnalisiMultiplaInCorso = false;
}

// The user's load of a kind whose missing columns are a reader error like any other: the
// list's load of that kind.
void caricaTraiettorie(Sessione& s, const std::string& path, const std::string& tipo)
{
    avviaCaricamento(s, tipo);
    caricaDatasetDaLista(s, path);
}

} // namespace

std::string caricaTraiettorieSimulatore(Sessione& s, const std::string& path)
{
    const std::string tipo = riconosciTipoTraiettorie(path);
    caricaTraiettorie(s, path, tipo);
    return tipo;
}

void caricaTraiettorieHighD(Sessione& s, const std::string& path) { caricaTraiettorie(s, path, "HIGHD"); }

void caricaTraiettorieNgsim(Sessione& s, const std::string& path) { caricaTraiettorie(s, path, "NGSIM"); }

void caricaTraiettorieFcd(Sessione& s, const std::string& path) { caricaTraiettorie(s, path, "SUMO"); }

bool caricaTraiettorieKestrel(Sessione& s, const std::string& path)
{
    avviaCaricamento(s, "KESTREL");
    return caricaKestrel(s, path, [&] { return leggiKestrel(path); }, Origine::Utente);
}

bool caricaTraiettorieSsam(Sessione& s, const std::string& path)
{
    avviaCaricamento(s, "SSAM");
    return caricaSsam(
        s, path, ".csv",
        [&] { return leggiSsam(path, [&s](const std::string& riga) { s.Console.push_back(riga); }); },
        Origine::Utente);
}

void caricaTraiettorieTrj(Sessione& s, const std::string& path) { caricaTraiettorie(s, path, "TRJ"); }

void caricaRete(Sessione& s, const std::string& path)
{
    Rete rete = leggiRete(path, s.Formato);
    const double scala = leggiScala(s.Campi, s.Formato);
    s.Rete = std::move(rete);
    s.Simulatore.Cornice.reset();
    disegnaReteCaricata(s, scala);
}

void caricaReteSumo(Sessione& s, const std::string& netPath, const std::string& polyPath,
                    const std::string& tipiPoligoniTesto)
{
    const TipiPoligoni tipi = tipiPoligoni(tipiPoligoniTesto);
    Rete rete = leggiReteSumo(netPath, polyPath, tipi);
    const double scala = leggiScala(s.Campi, s.Formato);
    s.Simulatore.Cornice = rete.Localizzazione->Cornice;
    s.Rete = std::move(rete);
    disegnaReteCaricata(s, scala);
}

void ridisegnaRete(Sessione& s) { disegnaReteCaricata(s, leggiScala(s.Campi, s.Formato)); }

namespace {

// Fresh drawings of the dataset's extents at `scala`, with the network on them.
void disegnaReteCaricata(Sessione& s, double scala)
{
    s.Imp.Scala = scala;
    const DimensioniDisegno dimensioni = dimensioniDisegno(s.Dataset.EstensioneX, s.Dataset.EstensioneY, scala);
    avvisaDisegniTroppoGrandi(s, dimensioni);
    const std::shared_ptr<const Rete> rete = reteDaDipingere(s);
    for (PitturaDifferita::Bersaglio b : {PitturaDifferita::Disegno, PitturaDifferita::Sbandamenti})
        ridipingi(s, b, [b, rete, scala, w = dimensioni.Larghezza, h = dimensioni.Altezza](Sessione& s) {
            QImage& image = immagineBersaglio(s, b);
            image = Pittura::immagineBianca(w, h, Pittura::Risoluzione::Piattaforma);
            disegnaRete(image, *rete, scala);
        });
}

} // namespace

void dimenticaRisultati(Sessione& s)
{
    s.Console.clear();
    s.Tabella_TXT = TabellaCollisioni{};
    s.Disegni = Disegni{};
    s.AreeCollisioni = ImmaginiAree{};
    s.AreeEnergia = ImmaginiAree{};
}

void esportaTabellaKestrel(const Sessione& s, const std::string& path)
{
    scriviTabellaKestrel(s.Dataset.Istanti, path, s.Formato);
}
