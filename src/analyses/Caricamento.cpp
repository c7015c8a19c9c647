#include "analyses/Comandi.h"

#include "analyses/LetturaAnticipata.h"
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

QImage immagineBianca(int width, int height)
{
    QImage image(std::max(width, 0), std::max(height, 0), QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

double scalaDa(const CampiImpostazioni& campi, char separatore)
{
    double scala;
    if (!NumberFormat::tryParseDouble(campi.scala_TXT, scala, separatore))
        throw CommandError("Graphic drawing scale (scala_TXT): '" + campi.scala_TXT + "' is not a valid number");
    return scala;
}

// Name, title and file list change before the file is read, as they do in the product.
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

template <typename Lettore>
void carica(Sessione& s, Lettore lettore)
{
    // A failed load leaves no dataset; freeing the old one first also halves the peak memory.
    s.Dataset.Istanti = ListeIstanti();
    s.Dataset.NomiVeicoli.clear();
    DatasetLetto letto = lettore();
    StatoDataset& d = s.Dataset;
    if (letto.Completo) {
        d.Istanti = std::move(letto.Dataset.Istanti);
        d.NomiVeicoli = std::move(letto.Dataset.NomiVeicoli);
        d.EstensioneX = letto.Dataset.EstensioneX;
        d.EstensioneY = letto.Dataset.EstensioneY;
        d.LarghezzaDisegno = letto.Dataset.LarghezzaDisegno;
        d.AltezzaDisegno = letto.Dataset.AltezzaDisegno;
        s.Disegni.Disegno_IMG = immagineBianca(d.LarghezzaDisegno, d.AltezzaDisegno);
        s.Disegni.Mappa_IMG = immagineBianca(d.LarghezzaDisegno, d.AltezzaDisegno);
    }
    if (letto.Messaggio) s.Ui->messaggio(*letto.Messaggio);
}

// An SSAM load offers to save what it read as a KESTREL table, except in a pooled analysis.
void offriTabellaConvertita(Sessione& s)
{
    if (s.Dataset.AnalisiMultiplaInCorso) return;
    const auto scelto = s.Ui->chiediFileSalvataggio(".txt", FiltroTabellaConvertita, s.Dataset.NomeDataset);
    if (scelto) scriviTabellaKestrel(s.Dataset.Istanti, *scelto);
}

// The records of a read done ahead, finished as the readers finish them: its error, or the
// image sizes at the scale typed at this moment (the field may have changed while the read
// ran), parsed with the comma as the readers parse it.
DatasetLetto completaLettura(const Sessione& s, LetturaAnticipata& lettura)
{
    DatasetLetto letto = lettura.prendi();
    if (!letto.Completo) return letto;
    const double scala = scalaDa(s.Campi, ',');
    letto.Dataset.LarghezzaDisegno = NumberFormat::rnd(scala * letto.Dataset.EstensioneX);
    letto.Dataset.AltezzaDisegno = NumberFormat::rnd(scala * letto.Dataset.EstensioneY);
    return letto;
}

// The steps of a KESTREL and of an SSAM load around the reading itself, which `leggi` does
// (a reader now, or a read done ahead).
template <typename Lettore>
void caricaKestrel(Sessione& s, const std::string& path, Lettore leggi)
{
    NumberFormat::setDecimalSeparator(',');
    preparaCaricamento(s, path, ".txt");
    carica(s, leggi);
}

template <typename Lettore>
void caricaSsam(Sessione& s, const std::string& path, Lettore leggi)
{
    preparaCaricamento(s, path, ".csv");
    carica(s, leggi);
    offriTabellaConvertita(s);
}

} // namespace

void caricaDatasetKestrel(Sessione& s, const std::string& path)
{
    caricaKestrel(s, path, [&] { return leggiKestrel(path, s.Campi.scala_TXT); });
}

void caricaDatasetSsam(Sessione& s, const std::string& path)
{
    caricaSsam(s, path, [&] {
        return leggiSsam(path, s.Campi.scala_TXT, [&s](const std::string& riga) { s.Console.push_back(riga); });
    });
}

void caricaDatasetLetto(Sessione& s, LetturaAnticipata& lettura)
{
    const std::string& path = lettura.path();
    if (lettura.tipoSorgente() == "KESTREL") {
        caricaKestrel(s, path, [&] { return completaLettura(s, lettura); });
        return;
    }
    caricaSsam(s, path, [&] {
        lettura.attendi();
        // The lines the reader wrote while it ran, also those before a failure.
        s.Console.insert(s.Console.end(), lettura.console().begin(), lettura.console().end());
        DatasetLetto letto = completaLettura(s, lettura);
        // The SSAM reader switches to the comma once it succeeded.
        NumberFormat::setDecimalSeparator(',');
        return letto;
    });
}

void caricaDatasetFcd(Sessione& s, const std::string& path)
{
    // Every simulator load leaves the comma in force, as a KESTREL load does.
    NumberFormat::setDecimalSeparator(',');
    preparaCaricamentoSimulatore(s, path, "SUMO");
    carica(s, [&] { return leggiFcd(path, scalaDa(s.Campi, ','), s.Simulatore); });
}

void caricaDatasetHighD(Sessione& s, const std::string& path)
{
    NumberFormat::setDecimalSeparator(',');
    preparaCaricamentoSimulatore(s, path, "HIGHD");
    carica(s, [&] { return leggiHighD(path, scalaDa(s.Campi, ','), s.Simulatore.OgniN); });
}

void caricaDatasetNgsim(Sessione& s, const std::string& path)
{
    NumberFormat::setDecimalSeparator(',');
    preparaCaricamentoSimulatore(s, path, "NGSIM");
    carica(s, [&] { return leggiNgsim(path, scalaDa(s.Campi, ',')); });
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
    else
        caricaDatasetSsam(s, path);
}

std::string tipoTraiettorie(const std::string& path) { return riconosciTipoTraiettorie(path); }

std::string caricaTraiettorieSimulatore(Sessione& s, const std::string& path)
{
    const std::string tipo = riconosciTipoTraiettorie(path);
    if (tipo == "SUMO") caricaTraiettorieFcd(s, path);
    else if (tipo == "HIGHD") caricaTraiettorieHighD(s, path);
    else caricaTraiettorieNgsim(s, path);
    return tipo;
}

void caricaTraiettorieHighD(Sessione& s, const std::string& path)
{
    s.Dataset.TipoSorgente = "HIGHD";
    s.Dataset.AnalisiMultiplaInCorso = false;
    caricaDatasetHighD(s, path);
}

void caricaTraiettorieNgsim(Sessione& s, const std::string& path)
{
    s.Dataset.TipoSorgente = "NGSIM";
    s.Dataset.AnalisiMultiplaInCorso = false;
    caricaDatasetNgsim(s, path);
}

void caricaTraiettorieFcd(Sessione& s, const std::string& path)
{
    s.Dataset.TipoSorgente = "SUMO";
    s.Dataset.AnalisiMultiplaInCorso = false;
    caricaDatasetFcd(s, path);
}

void caricaTraiettorieKestrel(Sessione& s, const std::string& path)
{
    s.Dataset.TipoSorgente = "KESTREL";
    s.Dataset.AnalisiMultiplaInCorso = false;
    caricaDatasetKestrel(s, path);
}

void caricaTraiettorieSsam(Sessione& s, const std::string& path)
{
    s.Dataset.TipoSorgente = "SSAM";
    s.Dataset.AnalisiMultiplaInCorso = false;
    caricaDatasetSsam(s, path);
}

void caricaRete(Sessione& s, const std::string& path)
{
    Rete rete = leggiRete(path);
    const double scala = scalaDa(s.Campi, NumberFormat::decimalSeparator());
    s.Rete = std::move(rete);
    s.Simulatore.Cornice.reset();
    disegnaReteCaricata(s, scala);
}

void caricaReteSumo(Sessione& s, const std::string& netPath, const std::string& polyPath,
                    const std::string& tipiPoligoniTesto)
{
    const TipiPoligoni tipi = tipiPoligoni(tipiPoligoniTesto);
    Rete rete = leggiReteSumo(netPath, polyPath, tipi);
    const double scala = scalaDa(s.Campi, NumberFormat::decimalSeparator());
    s.Simulatore.Cornice = rete.Localizzazione->Cornice;
    s.Rete = std::move(rete);
    disegnaReteCaricata(s, scala);
}

void ridisegnaRete(Sessione& s) { disegnaReteCaricata(s, scalaDa(s.Campi, NumberFormat::decimalSeparator())); }

namespace {

// Fresh drawings of the dataset's extents at `scala`, with the network on them.
void disegnaReteCaricata(Sessione& s, double scala)
{
    s.Imp.Scala = scala;
    const int width = NumberFormat::rnd(s.Dataset.EstensioneX * scala);
    const int height = NumberFormat::rnd(s.Dataset.EstensioneY * scala);
    s.Disegni.Disegno_IMG = immagineBianca(width, height);
    s.Disegni.Sbandamenti_IMG = immagineBianca(width, height);
    disegnaRete(s.Disegni.Disegno_IMG, s.Rete, scala);
    disegnaRete(s.Disegni.Sbandamenti_IMG, s.Rete, scala);
}

} // namespace

void esportaTabellaKestrel(const Sessione& s, const std::string& path)
{
    scriviTabellaKestrel(s.Dataset.Istanti, path);
}
