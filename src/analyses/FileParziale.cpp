#include "analyses/FileParziale.h"

#include "base/AtomicFile.h"
#include "base/Errors.h"

#include <QCryptographicHash>

#include <array>
#include <bit>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <type_traits>

namespace {

const std::string Firma = "LANTERN-PILOT PARTIAL RESULT\n";
constexpr size_t LunghezzaHash = 32;

// Little-endian, fixed width, numbers bit for bit: the merge must see exactly the values
// the shard computed.
class Scrittore {
public:
    template <typename T>
    void numero(T v)
    {
        static_assert(std::is_arithmetic_v<T>);
        unsigned char b[sizeof(T)];
        std::memcpy(b, &v, sizeof(T));
        if constexpr (std::endian::native == std::endian::big)
            for (size_t k = 0; k < sizeof(T) / 2; ++k) std::swap(b[k], b[sizeof(T) - 1 - k]);
        mByte.append(reinterpret_cast<const char*>(b), sizeof(T));
    }
    void testo(const std::string& t)
    {
        numero<uint64_t>(t.size());
        mByte += t;
    }
    void punto(PuntoF p)
    {
        numero(p.X);
        numero(p.Y);
    }
    void lista(const ListaF& l)
    {
        numero<uint64_t>(l.size());
        for (float v : l) numero(v);
    }
    std::string& byte() { return mByte; }

private:
    std::string mByte;
};

// The bytes read so far end before what is asked for (reading a file's start only).
struct Incompleto {};

class Lettore {
public:
    Lettore(const std::string& byte, size_t inizio, size_t fine, const std::string& nome, bool parziale = false)
        : mByte(byte), mPos(inizio), mFine(fine), mNome(nome), mParziale(parziale)
    {
    }
    template <typename T>
    T numero()
    {
        unsigned char b[sizeof(T)];
        prendi(b, sizeof(T));
        if constexpr (std::endian::native == std::endian::big)
            for (size_t k = 0; k < sizeof(T) / 2; ++k) std::swap(b[k], b[sizeof(T) - 1 - k]);
        T v;
        std::memcpy(&v, b, sizeof(T));
        return v;
    }
    bool booleano() { return numero<uint8_t>() != 0; }
    std::string testo()
    {
        const uint64_t n = conteggio(1);
        std::string t(mByte, mPos, size_t(n));
        mPos += size_t(n);
        return t;
    }
    PuntoF punto()
    {
        PuntoF p;
        p.X = numero<float>();
        p.Y = numero<float>();
        return p;
    }
    ListaF lista()
    {
        ListaF l(size_t(conteggio(sizeof(float))));
        for (float& v : l) v = numero<float>();
        return l;
    }
    // A count of items of at least `minimo` bytes each; one the rest of the file cannot
    // hold is damage, not a request for memory.
    uint64_t conteggio(size_t minimo)
    {
        const uint64_t n = numero<uint64_t>();
        if (n > (mFine - mPos) / (minimo == 0 ? 1 : minimo)) {
            if (mParziale) throw Incompleto{};
            errore("a count exceeds the file");
        }
        return n;
    }
    void fine()
    {
        if (mPos != mFine) errore("unexpected bytes after the content");
    }
    [[noreturn]] void errore(const std::string& motivo) const
    {
        throw ParseError(mNome + ": not a valid partial result: " + motivo);
    }

private:
    void prendi(unsigned char* b, size_t n)
    {
        if (mFine - mPos < n) {
            if (mParziale) throw Incompleto{};
            errore("the content ends early");
        }
        std::memcpy(b, mByte.data() + mPos, n);
        mPos += n;
    }
    const std::string& mByte;
    size_t mPos;
    size_t mFine;
    const std::string& mNome;
    const bool mParziale;
};

void scriviCampi(Scrittore& w, const CampiImpostazioni& c)
{
    for (const std::string* t : {&c.TempoDistrazione_TXT, &c.Angolo_TXT, &c.scala_TXT, &c.LatoArea_TXT,
                                 &c.LimiteEnergiaMinima_TXT, &c.ArrotondaOccorrenze_LST})
        w.testo(*t);
    for (bool b : {c.NonMostrareLaTabella, c.AnalizzaFileSingolarmente, c.AnalisiAree, c.ValutaOccorrenze,
                   c.DisegnaCollisioniEnergia, c.DisegnaCollisioniSbandamento})
        w.numero<uint8_t>(b ? 1 : 0);
}

CampiImpostazioni leggiCampi(Lettore& r)
{
    CampiImpostazioni c;
    for (std::string* t : {&c.TempoDistrazione_TXT, &c.Angolo_TXT, &c.scala_TXT, &c.LatoArea_TXT,
                           &c.LimiteEnergiaMinima_TXT, &c.ArrotondaOccorrenze_LST})
        *t = r.testo();
    for (bool* b : {&c.NonMostrareLaTabella, &c.AnalizzaFileSingolarmente, &c.AnalisiAree, &c.ValutaOccorrenze,
                    &c.DisegnaCollisioniEnergia, &c.DisegnaCollisioniSbandamento})
        *b = r.booleano();
    return c;
}

void scriviSpigoli(Scrittore& w, const std::array<PuntoF, 4>& s, float maxX, float maxY, float minX, float minY)
{
    for (const PuntoF& p : s) w.punto(p);
    for (float v : {maxX, maxY, minX, minY}) w.numero(v);
}

template <typename Elemento>
void leggiSpigoli(Lettore& r, Elemento& e)
{
    for (PuntoF& p : e.Spigoli) p = r.punto();
    for (float* v : {&e.MaxX, &e.MaxY, &e.MinX, &e.MinY}) *v = r.numero<float>();
}

void scriviContesto(Scrittore& w, const ContestoParziale& c)
{
    scriviCampi(w, c.Campi);
    for (double v : c.Classi.SoglieEnergia) w.numero(v);
    for (uint32_t v : c.Classi.ColoriEnergia) w.numero(v);
    w.testo(c.TipoSorgente);
    w.testo(c.NomeIniziale);
    w.numero(c.EstensioneXIniziale);
    w.numero(c.EstensioneYIniziale);
    w.numero<uint8_t>(c.FormatoIniziale == NumberFormat::Comma ? 1 : 0);
    w.numero<uint64_t>(c.Rete.Ostacoli.size());
    for (const Ostacolo& o : c.Rete.Ostacoli) {
        w.testo(o.Tipo);
        w.numero(o.Orientamento);
        scriviSpigoli(w, o.Spigoli, o.MaxX, o.MaxY, o.MinX, o.MinY);
    }
    w.numero<uint64_t>(c.Rete.Archi.size());
    for (const Arco& a : c.Rete.Archi) scriviSpigoli(w, a.Spigoli, a.MaxX, a.MaxY, a.MinX, a.MinY);
    w.numero<uint64_t>(c.Elenco.size());
    for (const VoceElenco& v : c.Elenco) {
        w.testo(v.Nome);
        w.numero(v.Dimensione);
        w.numero(v.Modifica);
    }
}

ContestoParziale leggiContesto(Lettore& r)
{
    ContestoParziale c;
    c.Campi = leggiCampi(r);
    for (double& v : c.Classi.SoglieEnergia) v = r.numero<double>();
    for (uint32_t& v : c.Classi.ColoriEnergia) v = r.numero<uint32_t>();
    c.TipoSorgente = r.testo();
    c.NomeIniziale = r.testo();
    c.EstensioneXIniziale = r.numero<double>();
    c.EstensioneYIniziale = r.numero<double>();
    c.FormatoIniziale = r.booleano() ? NumberFormat::Comma : NumberFormat::Point;
    c.Rete.Ostacoli.resize(size_t(r.conteggio(8)));
    for (Ostacolo& o : c.Rete.Ostacoli) {
        o.Tipo = r.testo();
        o.Orientamento = r.numero<double>();
        leggiSpigoli(r, o);
    }
    c.Rete.Archi.resize(size_t(r.conteggio(48)));
    for (Arco& a : c.Rete.Archi) leggiSpigoli(r, a);
    c.Elenco.resize(size_t(r.conteggio(24)));
    for (VoceElenco& v : c.Elenco) {
        v.Nome = r.testo();
        v.Dimensione = r.numero<uint64_t>();
        v.Modifica = r.numero<int64_t>();
    }
    return c;
}

// The lists in one fixed order, for both directions.
template <typename R>
auto listeApporto(R& a)
{
    return std::array{&a.EnergieFR, &a.EnergieSX, &a.EnergieDX, &a.DurateFR, &a.DurateSX, &a.DurateDX,
                      &a.GravitaFR, &a.GravitaSX, &a.GravitaDX, &a.EnergieVeicoloEsame, &a.EnergieVeicoloColliso,
                      &a.ProbMortiSenzaCinture, &a.ProbMortiConCinture, &a.ProbFeritiSenzaCinture,
                      &a.ProbFeritiConCinture, &a.EnergieElastici, &a.EnergieRigidi, &a.DurateElastici,
                      &a.DurateRigidi};
}

void scriviRiga(Scrittore& w, const RigaCollisione& r)
{
    w.numero(r.Istante);
    w.testo(r.Chiave);
    w.numero(r.Velocita);
    w.numero(r.Angolo);
    w.numero(r.Peso);
    for (const UrtoRiga& u : r.Urti) {
        w.numero<uint8_t>(u.Trovato ? 1 : 0);
        w.numero(u.Tempo);
        w.testo(u.ChiaveAltro);
        for (double v : {u.VelocitaAltro, u.AngoloAltro, u.AngoloE, u.Energia, u.Durata, u.Gravita, u.PesoAltro, u.Ee,
                         u.Ec})
            w.numero(v);
        w.punto(u.Punto);
    }
}

RigaCollisione leggiRiga(Lettore& r)
{
    RigaCollisione riga;
    riga.Istante = r.numero<double>();
    riga.Chiave = r.testo();
    riga.Velocita = r.numero<double>();
    riga.Angolo = r.numero<double>();
    riga.Peso = r.numero<double>();
    for (UrtoRiga& u : riga.Urti) {
        u.Trovato = r.booleano();
        u.Tempo = r.numero<double>();
        u.ChiaveAltro = r.testo();
        for (double* v : {&u.VelocitaAltro, &u.AngoloAltro, &u.AngoloE, &u.Energia, &u.Durata, &u.Gravita,
                          &u.PesoAltro, &u.Ee, &u.Ec})
            *v = r.numero<double>();
        u.Punto = r.punto();
    }
    return riga;
}

QByteArray hash(const char* dati, size_t n)
{
    return QCryptographicHash::hash(QByteArrayView(dati, qsizetype(n)), QCryptographicHash::Sha256);
}

} // namespace

std::string codificaContesto(const ContestoParziale& c)
{
    Scrittore w;
    scriviContesto(w, c);
    return std::move(w.byte());
}

std::string codificaParziale(const RisultatoParziale& p)
{
    Scrittore w;
    w.byte() = Firma;
    w.numero(VersioneParziale);
    scriviContesto(w, p.Contesto);
    w.numero(p.Posizione);
    w.numero<uint8_t>(p.Caricato ? 1 : 0);
    w.testo(p.Motivo);
    w.testo(p.NomeDataset);
    w.numero<uint8_t>(p.Formato == NumberFormat::Comma ? 1 : 0);
    w.numero(p.EstensioneX);
    w.numero(p.EstensioneY);
    w.numero(p.Passo);
    const RisultatiAnalisi& a = p.Apporto;
    for (int32_t v : {a.NumCollisioniFR, a.NumCollisioniSX, a.NumCollisioniDX, a.NumUrtiElastici, a.NumUrtiRigidi})
        w.numero(v);
    w.numero(a.CoppieAnalizzate);
    w.numero(a.VeicoliIstantiEsaminati);
    for (const ListaF* l : listeApporto(a)) w.lista(*l);
    w.numero<uint64_t>(p.Griglia.size());
    for (const CollisioneGriglia& g : p.Griglia) {
        w.punto(g.Punto);
        w.numero(g.Energia);
        w.numero(g.Tipo);
        w.numero(g.DeltaV);
        w.numero(g.Morti);
        w.numero(g.Feriti);
    }
    w.numero<uint64_t>(p.Punti.size());
    for (const PuntoDisegno& d : p.Punti) {
        w.numero<uint8_t>(d.Su);
        w.punto(d.Punto);
        w.numero(d.Colore);
    }
    w.numero<uint64_t>(p.Righe.size());
    for (const RigaCollisione& r : p.Righe) scriviRiga(w, r);
    w.numero(p.DurataCaricamento);
    w.numero(p.DurataAnalisi);
    std::string& byte = w.byte();
    const QByteArray h = hash(byte.data(), byte.size());
    byte.append(h.constData(), size_t(h.size()));
    return std::move(byte);
}

std::string improntaContesto(const ContestoParziale& c)
{
    const std::string byte = codificaContesto(c);
    return hash(byte.data(), byte.size()).toStdString();
}

namespace {

void verificaFirma(const std::string& byte, const std::string& nome)
{
    if (byte.compare(0, Firma.size(), Firma) != 0)
        throw ParseError(nome + ": not a partial result of lantern-pilot-cli multiple --shard");
}

void verificaVersione(Lettore& r, const std::string& nome)
{
    const uint32_t versione = r.numero<uint32_t>();
    if (versione != VersioneParziale)
        throw ParseError(nome + ": partial result of format version " + std::to_string(versione) +
                         ", this program reads version " + std::to_string(VersioneParziale));
}

void leggiIntestazione(Lettore& r, RisultatoParziale& p)
{
    p.Contesto = leggiContesto(r);
    p.Posizione = r.numero<uint64_t>();
    if (p.Posizione >= p.Contesto.Elenco.size())
        r.errore("position " + std::to_string(p.Posizione) + " is beyond the file list");
}

} // namespace

RisultatoParziale decodificaParziale(const std::string& byte, const std::string& nome)
{
    verificaFirma(byte, nome);
    if (byte.size() < Firma.size() + sizeof(uint32_t) + LunghezzaHash)
        throw ParseError(nome + ": not a valid partial result: the file is truncated");
    const size_t fine = byte.size() - LunghezzaHash;
    Lettore r(byte, Firma.size(), fine, nome);
    verificaVersione(r, nome);
    if (hash(byte.data(), fine) != QByteArray(byte.data() + fine, qsizetype(LunghezzaHash)))
        r.errore("the checksum does not match (damaged or truncated file)");

    RisultatoParziale p;
    leggiIntestazione(r, p);
    p.Caricato = r.booleano();
    p.Motivo = r.testo();
    p.NomeDataset = r.testo();
    p.Formato = r.booleano() ? NumberFormat::Comma : NumberFormat::Point;
    p.EstensioneX = r.numero<double>();
    p.EstensioneY = r.numero<double>();
    p.Passo = r.numero<double>();
    RisultatiAnalisi& a = p.Apporto;
    for (int32_t* v : {&a.NumCollisioniFR, &a.NumCollisioniSX, &a.NumCollisioniDX, &a.NumUrtiElastici, &a.NumUrtiRigidi})
        *v = r.numero<int32_t>();
    a.CoppieAnalizzate = r.numero<int64_t>();
    a.VeicoliIstantiEsaminati = r.numero<int64_t>();
    for (ListaF* l : listeApporto(a)) *l = r.lista();
    p.Griglia.resize(size_t(r.conteggio(36)));
    for (CollisioneGriglia& g : p.Griglia) {
        g.Punto = r.punto();
        g.Energia = r.numero<double>();
        g.Tipo = r.numero<int32_t>();
        g.DeltaV = r.numero<double>();
        g.Morti = r.numero<float>();
        g.Feriti = r.numero<float>();
    }
    p.Punti.resize(size_t(r.conteggio(13)));
    for (PuntoDisegno& d : p.Punti) {
        const uint8_t su = r.numero<uint8_t>();
        if (su > PuntoDisegno::Energia) r.errore("unknown drawing " + std::to_string(su));
        d.Su = PuntoDisegno::Disegno(su);
        d.Punto = r.punto();
        d.Colore = r.numero<uint32_t>();
    }
    p.Righe.resize(size_t(r.conteggio(40)));
    for (RigaCollisione& riga : p.Righe) riga = leggiRiga(r);
    p.DurataCaricamento = r.numero<int64_t>();
    p.DurataAnalisi = r.numero<int64_t>();
    r.fine();
    return p;
}

void scriviParziale(const std::string& path, const RisultatoParziale& p) { writeFileAtomically(path, codificaParziale(p)); }

RisultatoParziale leggiParziale(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw IoError(path + ": cannot be read");
    std::string byte((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw IoError(path + ": read failed");
    return decodificaParziale(byte, path);
}

RisultatoParziale leggiIntestazioneParziale(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) throw IoError(path + ": cannot be read");
    // The shared part is small beside the results: the file's start is read, longer only when
    // the list or the network need it.
    std::string byte;
    for (size_t voluti = 1 << 16;; voluti *= 4) {
        const size_t letti = byte.size();
        byte.resize(voluti);
        in.read(byte.data() + letti, std::streamsize(voluti - letti));
        byte.resize(letti + size_t(in.gcount()));
        if (in.bad()) throw IoError(path + ": read failed");
        const bool tutto = in.eof();
        if (byte.size() >= Firma.size() || tutto) verificaFirma(byte, path);
        try {
            Lettore r(byte, Firma.size(), byte.size(), path, !tutto);
            verificaVersione(r, path);
            RisultatoParziale p;
            leggiIntestazione(r, p);
            return p;
        } catch (const Incompleto&) {
            // more of the file is needed
        }
    }
}

std::string fileParziale(const std::string& cartella, uint64_t posizione)
{
    char nome[40];
    std::snprintf(nome, sizeof nome, "dataset-%06llu", static_cast<unsigned long long>(posizione));
    return cartella + "/" + nome + EstensioneParziale;
}
