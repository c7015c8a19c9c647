#include "engine/AnalizzaDistrazione.h"

#include "engine/Analisi_Ostacoli.h"
#include "engine/GrigliaAree.h"
#include "engine/Impatto.h"
#include "engine/IndiceIstanti.h"
#include "base/ParallelTasks.h"
#include "engine/Probabilita.h"
#include "engine/Proiezione.h"
#include "engine/Riepilogo.h"
#include "base/Errors.h"
#include "base/NumberFormat.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>
#include <thread>

using NumberFormat::formatGeneral;

namespace {

// Beyond this many steps the distraction covers any dataset; it keeps the rounding defined.
constexpr double MaxPassi = 1e15;

void azzera(RisultatiAnalisi& r)
{
    r.NumCollisioniFR = r.NumCollisioniSX = r.NumCollisioniDX = 0;
    r.CoppieAnalizzate = 0;
    for (ListaF* l : {&r.EnergieFR, &r.EnergieSX, &r.EnergieDX, &r.DurateFR, &r.DurateSX, &r.DurateDX, &r.GravitaFR,
                      &r.GravitaSX, &r.GravitaDX, &r.EnergieVeicoloEsame, &r.EnergieVeicoloColliso,
                      &r.ProbMortiSenzaCinture, &r.ProbMortiConCinture, &r.ProbFeritiSenzaCinture,
                      &r.ProbFeritiConCinture})
        l->clear();
    r.NumUrtiElastici = r.NumUrtiRigidi = 0;
    for (ListaF* l : {&r.EnergieElastici, &r.EnergieRigidi, &r.DurateElastici, &r.DurateRigidi}) l->clear();
}

// The physics and probabilities of one hit: they depend only on the dataset, so they are
// computed with the projection, on any thread; the probabilities only for a counted hit.
template <typename Impatto>
struct CalcoloUrto {
    Impatto Valori;
    Probabilita Morti, Feriti;
};

template <typename Impatto>
CalcoloUrto<Impatto> calcoloUrto(const Impatto& valori, double limiteEnergia)
{
    CalcoloUrto<Impatto> u{valori, {}, {}};
    if (valori.Energia > limiteEnergia) {
        u.Morti = calcolaProbabiliMorti(valori.DeltaV);
        u.Feriti = calcolaProbabiliFeriti(valori.DeltaV);
    }
    return u;
}

// Both projections of one entry, computed into records of its own so that entries can be
// projected on several threads; an exception is kept to be rethrown when the entry's results
// are applied, in list order.
struct Esito {
    int I = 0;
    int J = 0;
    bool Esaminato = false;
    bool Veicoli = false;
    bool Ostacoli = false;
    TCollisione CollisioneVeicoli;
    TCollisione CollisioneOstacoli;
    std::exception_ptr ErroreVeicoli;
    std::exception_ptr ErroreOstacoli;
    // Only for entries with a hit, so that a block of entries stays small; when present, every
    // direction hit has its values.
    std::unique_ptr<std::array<CalcoloUrto<ImpattoVeicoli>, 3>> UrtiVeicoli;
    std::unique_ptr<std::array<CalcoloUrto<ImpattoOstacolo>, 3>> UrtiOstacoli;
};

// A projection writes Punto only in the directions it hits; the others keep the shared
// record's previous point, as when the projection fills the shared record itself.
void copiaEsito(const TCollisione& esito, TCollisione& condivisa)
{
    const std::array<PuntoF, 3> punti = condivisa.Punto;
    condivisa = esito;
    for (size_t d = 0; d < 3; ++d)
        if (!esito.Trovata[d]) condivisa.Punto[d] = punti[d];
}

// The walk over one dataset; holds what every examined vehicle needs.
class Run {
public:
    Run(ContestoAnalisi& c, double T)
        : c(c), r(c.Risultati), ist(c.Dataset.Istanti), T(T), indiceVeicoli(ist), indiceOstacoli(c.Rete.Ostacoli)
    {
    }

    std::vector<RigaTabella> righe;

    // A vehicle is examined only when it was also recorded two instants earlier.
    bool esaminato(int i, int j) const { return indiceVeicoli.posizione(i - 2, ist[size_t(i)].chiave(j)) >= 0; }

    // Entry j of instant i: its projections, then their results.
    void esamina(int i, int j)
    {
        Esito e;
        e.I = i;
        e.J = j;
        proietta(e);
        applica(e);
    }

    // Reads only the dataset, the network and the settings: safe on any thread.
    void proietta(Esito& e) const
    {
        e.Esaminato = esaminato(e.I, e.J);
        if (!e.Esaminato) return;
        try {
            e.Veicoli = c.ProiettaVeicolo(ist, e.I, e.J, c.Imp.Angolo, T, e.CollisioneVeicoli, &indiceVeicoli);
        } catch (...) {
            // An entry whose vehicle projection fails never reaches its obstacle projection.
            e.ErroreVeicoli = std::current_exception();
            return;
        }
        if (e.Veicoli) precalcolaVeicoli(e);
        if (c.Rete.Ostacoli.empty()) return;
        try {
            e.Ostacoli = c.ProiettaVersoOstacoli(ist, c.Rete.Ostacoli, c.Imp.Angolo, T, e.I, e.J, e.CollisioneOstacoli,
                                                 &indiceOstacoli, &indiceVeicoli);
        } catch (...) {
            e.ErroreOstacoli = std::current_exception();
            return;
        }
        if (e.Ostacoli) precalcolaOstacoli(e);
    }

    // The results of an entry projected beforehand, applied in list order.
    void applica(const Esito& e)
    {
        if (!e.Esaminato) return;
        if (e.ErroreVeicoli) std::rethrow_exception(e.ErroreVeicoli);
        copiaEsito(e.CollisioneVeicoli, r.CollisioneVeicoli);
        if (e.Veicoli && r.CollisioneVeicoli.qualcuna()) elaboraRiga(e.I, e.J, e.UrtiVeicoli.get());
        if (c.Rete.Ostacoli.empty()) return;
        if (e.ErroreOstacoli) std::rethrow_exception(e.ErroreOstacoli);
        copiaEsito(e.CollisioneOstacoli, r.CollisioneOstacoli);
        if (e.Ostacoli && r.CollisioneOstacoli.qualcuna()) elaboraOstacoli(e.I, e.UrtiOstacoli.get());
    }

private:
    ContestoAnalisi& c;
    RisultatiAnalisi& r;
    const ListeIstanti& ist;
    double T;
    // Built once per run and shared by every projection of it; they give the same answers
    // as the literal scans.
    const IndiceIstanti indiceVeicoli;
    const IndiceOstacoli indiceOstacoli;

    double deriva(int d) const { return d == FR ? 0.0 : (d == SX ? -c.Imp.Angolo : c.Imp.Angolo); }

    const Veicolo& precedente(int i, const TCollisione& col) const
    {
        const ListaIstante& lista = ist[size_t(i - 1)];
        if (col.IndicePrecedente < 0 || col.IndicePrecedente >= lista.count())
            throw std::logic_error("projection reported a collision without the vehicle's previous record");
        return lista.veicolo(col.IndicePrecedente);
    }

    void punti(PuntoF p, int d, double energia)
    {
        if (c.Campi.DisegnaCollisioniSbandamento) c.Osservatore.puntoSbandamento(p, ColoriDirezioni[size_t(d)]);
        if (c.Campi.DisegnaCollisioniEnergia)
            c.Osservatore.puntoEnergia(
                p, c.Classi.ColoriEnergia[size_t(ClasseEnergia(energia, c.Classi.SoglieEnergia))]);
    }

    template <typename Impatto>
    void probabilita(double deltaV, const CalcoloUrto<Impatto>& urto)
    {
        registraProbabiliMorti(r, c.Console, urto.Morti, deltaV);
        registraProbabiliFeriti(r, c.Console, urto.Feriti, deltaV);
    }

    // The hits' values, computed where the projection ran. A record the applying would
    // reject (a bad index from a projection) leaves them to the applying, which then meets
    // the same error at the same entry as the sequential walk.
    template <typename Impatto, typename Calcola>
    void precalcola(const TCollisione& col, int i, std::unique_ptr<std::array<CalcoloUrto<Impatto>, 3>>& calcoli,
                    Calcola&& calcola) const
    {
        if (!col.qualcuna()) return;
        calcoli = std::make_unique<std::array<CalcoloUrto<Impatto>, 3>>();
        auto& urti = *calcoli;
        try {
            const Veicolo& prev = precedente(i, col);
            const double t0 = ist[size_t(i - 1)].veicolo(0).Istante;
            for (int d = FR; d <= DX; ++d)
                if (col.Trovata[size_t(d)])
                    urti[size_t(d)] = calcoloUrto(calcola(prev, d, t0), c.Imp.LimiteEnergiaMinima);
        } catch (...) {
            calcoli.reset();
        }
    }

    void precalcolaVeicoli(Esito& e) const
    {
        const TCollisione& col = e.CollisioneVeicoli;
        precalcola(col, e.I, e.UrtiVeicoli, [&](const Veicolo& prev, int d, double t0) {
            const size_t ds = size_t(d);
            const Veicolo& other = ist.at(size_t(col.IstanteCollisione[ds])).Voci.at(size_t(col.Indice[ds])).V;
            return calcolaImpattoVeicoli(prev, other, deriva(d), t0, col.Tempo[ds]);
        });
    }

    void precalcolaOstacoli(Esito& e) const
    {
        const TCollisione& col = e.CollisioneOstacoli;
        precalcola(col, e.I, e.UrtiOstacoli, [&](const Veicolo& prev, int d, double t0) {
            const Ostacolo& o = c.Rete.Ostacoli.at(size_t(col.Indice[size_t(d)]));
            return calcolaImpattoOstacolo(prev, o, deriva(d), t0, col.Tempo[size_t(d)]);
        });
    }

    // The values of hit d: computed with the projection, or now, into `adesso`, when that
    // could not be done.
    template <typename Impatto, typename Calcola>
    const CalcoloUrto<Impatto>& valoriUrto(const std::array<CalcoloUrto<Impatto>, 3>* urti, size_t d,
                                           CalcoloUrto<Impatto>& adesso, Calcola&& calcola) const
    {
        if (urti) return (*urti)[d];
        adesso = calcoloUrto(calcola(), c.Imp.LimiteEnergiaMinima);
        return adesso;
    }

    void griglia(PuntoF p, double energia, int kind, double deltaV)
    {
        if (!c.Campi.AnalisiAree) return;
        PosizionaCollisioneSullaGriglia(r.Griglia, c.Console, p, energia, kind, deltaV, r.ProbMortiConCinture.back(),
                                        r.ProbFeritiConCinture.back());
    }

    void elaboraRiga(int i, int j, const std::array<CalcoloUrto<ImpattoVeicoli>, 3>* urti)
    {
        const TCollisione& col = r.CollisioneVeicoli;
        const Veicolo& prev = precedente(i, col);
        const double t0 = ist[size_t(i - 1)].veicolo(0).Istante;

        // A hidden table is never read: its row is not formatted.
        RigaTabella* riga = nullptr;
        if (!c.Campi.NonMostrareLaTabella) {
            riga = &righe.emplace_back();
            RigaTabella& t = *riga;
            t[0] = formatGeneral(t0);
            t[1] = ist[size_t(i)].chiave(j);
            t[2] = formatGeneral(prev.Velocita);
            t[3] = formatGeneral(normalizzaAngolo(prev.AngoloRotazione));
            t[28] = formatGeneral(prev.Peso);
        }

        const std::array<int32_t*, 3> contatori{&r.NumCollisioniFR, &r.NumCollisioniSX, &r.NumCollisioniDX};
        const std::array<ListaF*, 3> energie{&r.EnergieFR, &r.EnergieSX, &r.EnergieDX};
        const std::array<ListaF*, 3> durate{&r.DurateFR, &r.DurateSX, &r.DurateDX};
        const std::array<ListaF*, 3> gravita{&r.GravitaFR, &r.GravitaSX, &r.GravitaDX};

        for (int d = FR; d <= DX; ++d) {
            const size_t ds = size_t(d);
            if (!col.Trovata[ds]) continue;
            const ListaIstante& lista = ist.at(size_t(col.IstanteCollisione[ds]));
            const Veicolo& other = lista.Voci.at(size_t(col.Indice[ds])).V;
            CalcoloUrto<ImpattoVeicoli> adesso;
            const CalcoloUrto<ImpattoVeicoli>& u = valoriUrto(urti, ds, adesso, [&] {
                return calcolaImpattoVeicoli(prev, other, deriva(d), t0, col.Tempo[ds]);
            });
            const ImpattoVeicoli& imp = u.Valori;

            if (riga) {
                RigaTabella& t = *riga;
                const size_t base = 4 + 6 * ds;
                t[base] = formatGeneral(col.Tempo[ds]);
                t[base + 1] = lista.chiave(col.Indice[ds]);
                t[base + 2] = formatGeneral(other.Velocita);
                t[base + 3] = formatGeneral(normalizzaAngolo(other.AngoloRotazione));
                t[base + 4] = formatGeneral(imp.AngoloE);
                t[base + 5] = formatGeneral(imp.Energia);
                t[22 + ds] = formatGeneral(imp.Durata);
                t[25 + ds] = formatGeneral(imp.Gravita);
                t[29 + ds] = formatGeneral(other.Peso);
                t[32 + 2 * ds] = formatGeneral(imp.Ee);
                t[33 + 2 * ds] = formatGeneral(imp.Ec);
            }

            // The threshold gates the counting only, never the table.
            if (!(imp.Energia > c.Imp.LimiteEnergiaMinima)) continue;
            *contatori[ds] += 1;
            energie[ds]->push_back(static_cast<float>(imp.Energia));
            durate[ds]->push_back(static_cast<float>(imp.Durata));
            gravita[ds]->push_back(static_cast<float>(imp.Gravita));
            r.EnergieVeicoloEsame.push_back(static_cast<float>(imp.Ee));
            r.EnergieVeicoloColliso.push_back(static_cast<float>(imp.Ec));
            probabilita(imp.DeltaV, u);
            punti(col.Punto[ds], d, imp.Energia);
            griglia(col.Punto[ds], imp.Energia, d, imp.DeltaV);
        }
    }

    void elaboraOstacoli(int i, const std::array<CalcoloUrto<ImpattoOstacolo>, 3>* urti)
    {
        const TCollisione& col = r.CollisioneOstacoli;
        const Veicolo& prev = precedente(i, col);
        const double t0 = ist[size_t(i - 1)].veicolo(0).Istante;
        for (int d = FR; d <= DX; ++d) {
            const size_t ds = size_t(d);
            if (!col.Trovata[ds]) continue;
            const Ostacolo& o = c.Rete.Ostacoli.at(size_t(col.Indice[ds]));
            CalcoloUrto<ImpattoOstacolo> adesso;
            const CalcoloUrto<ImpattoOstacolo>& u = valoriUrto(urti, ds, adesso, [&] {
                return calcolaImpattoOstacolo(prev, o, deriva(d), t0, col.Tempo[ds]);
            });
            const ImpattoOstacolo& imp = u.Valori;
            if (!(imp.Energia > c.Imp.LimiteEnergiaMinima)) continue;
            probabilita(imp.DeltaV, u);
            if (o.Tipo != "elastico") {
                r.NumUrtiRigidi += 1;
                r.EnergieRigidi.push_back(static_cast<float>(imp.Energia));
                r.DurateRigidi.push_back(static_cast<float>(imp.Durata));
            } else {
                r.NumUrtiElastici += 1;
                r.EnergieElastici.push_back(static_cast<float>(imp.Energia));
                r.DurateElastici.push_back(static_cast<float>(imp.Durata));
            }
            punti(col.Punto[ds], d, imp.Energia);
            griglia(col.Punto[ds], imp.Energia, KindOstacolo, imp.DeltaV);
        }
    }
};

// The dataset's time step from the two middle instants; 0 when there is none.
double passoDataset(const ListeIstanti& ist)
{
    if (ist.size() < 2) return 0;
    const size_t m = ist.size() / 2;
    if (ist[m].Voci.empty() || ist[m - 1].Voci.empty()) return 0;
    return ist[m].veicolo(0).Istante - ist[m - 1].veicolo(0).Istante;
}

// Progress and event processing after each instant: at instant 2, then every 10 instants.
class Avanzamento {
public:
    explicit Avanzamento(ContestoAnalisi& c) : c(c) {}

    // True when the stop box is ticked after the instant.
    bool dopoIstante(long long i)
    {
        if (i == mProssimo) {
            c.Ui.setPosition(i);
            mProssimo = i + 10;
            c.Ui.processEvents();
        }
        return c.Campi.FermaAnalisi;
    }

private:
    ContestoAnalisi& c;
    long long mProssimo = 2;
};

void contaCoppie(ContestoAnalisi& c, long long S, long long i)
{
    const long long conteggio = c.Dataset.Istanti[size_t(i)].count();
    c.Risultati.CoppieAnalizzate += S * conteggio * conteggio;
}

void scorriSequenziale(ContestoAnalisi& c, Run& run, long long S, long long ultimo)
{
    const ListeIstanti& ist = c.Dataset.Istanti;
    Avanzamento avanzamento(c);
    for (long long i = 2; i <= ultimo; ++i) {
        contaCoppie(c, S, i);
        for (int j = 0; j < ist[size_t(i)].count(); ++j) {
            run.esamina(int(i), j);
            if (c.Campi.FermaAnalisi) break;
        }
        if (avanzamento.dopoIstante(i)) break;
    }
}

// The same walk with the projections of a block of instants computed on several threads
// while the previous block is applied. Blocks end where the walk processes events, so the
// window is served at least as often as by the sequential walk; a stop ends the applying
// at the same entry, and the block projected ahead is dropped.
void scorriParallelo(ContestoAnalisi& c, Run& run, long long S, long long ultimo, unsigned fili)
{
    const ListeIstanti& ist = c.Dataset.Istanti;
    std::array<std::vector<Esito>, 2> blocchi;
    // Declared after the blocks: its destructor stops the tasks that write them.
    ParallelTasks compiti(fili);

    auto avvia = [&](long long da, long long a, std::vector<Esito>& blocco) {
        blocco.clear();
        size_t voci = 0;
        for (long long i = da; i <= a; ++i) voci += size_t(ist[size_t(i)].count());
        blocco.reserve(voci);
        for (long long i = da; i <= a; ++i)
            for (int j = 0; j < ist[size_t(i)].count(); ++j) {
                blocco.emplace_back();
                blocco.back().I = int(i);
                blocco.back().J = j;
            }
        std::vector<Esito>* esiti = &blocco;
        compiti.start(blocco.size(), [&run, esiti](size_t k) { run.proietta((*esiti)[k]); });
    };

    Avanzamento avanzamento(c);
    long long da = 2, a = 2;
    size_t corrente = 0;
    avvia(da, a, blocchi[corrente]);
    for (;;) {
        compiti.wait();
        const long long prossimoDa = a + 1;
        const long long prossimoA = std::min(a + 10, ultimo);
        if (prossimoDa <= ultimo) avvia(prossimoDa, prossimoA, blocchi[1 - corrente]);

        const std::vector<Esito>& blocco = blocchi[corrente];
        size_t inizio = 0;
        for (long long i = da; i <= a; ++i) {
            contaCoppie(c, S, i);
            const int conteggio = ist[size_t(i)].count();
            for (int j = 0; j < conteggio; ++j) {
                run.applica(blocco[inizio + size_t(j)]);
                if (c.Campi.FermaAnalisi) break;
            }
            inizio += size_t(conteggio);
            if (avanzamento.dopoIstante(i)) return;
        }
        if (prossimoDa > ultimo) return;
        da = prossimoDa;
        a = prossimoA;
        corrente = 1 - corrente;
    }
}

unsigned numeroFili(unsigned richiesti)
{
    if (richiesti > 0) return richiesti;
    return std::max(1u, std::thread::hardware_concurrency());
}

} // namespace

void usaScansioniLetterali(ContestoAnalisi& c)
{
    c.ProiettaVeicolo = [](const ListeIstanti& ist, int i, int j, double alfa, double T, TCollisione& col,
                           const IndiceIstanti*) { return ProiettaVeicoloLetterale(ist, i, j, alfa, T, col); };
    c.ProiettaVersoOstacoli = [](const ListeIstanti& ist, const std::vector<Ostacolo>& ostacoli, double alfa,
                                 double T, int i, int j, TCollisione& col, const IndiceOstacoli*, const IndiceIstanti*) {
        return ProiettaVersoOstacoliLetterale(ist, ostacoli, alfa, T, i, j, col);
    };
    c.Paralleli = 1;
}

double leggiCampoNumerico(const std::string& testo, const std::string& didascalia)
{
    try {
        return NumberFormat::parseDouble(testo);
    } catch (const NumberFormat::ConversionError&) {
        throw CommandError(didascalia + ": '" + testo + "' is not a valid number");
    }
}

std::string formatDurata(std::chrono::steady_clock::duration elapsed)
{
    long long s = std::chrono::duration_cast<std::chrono::seconds>(elapsed).count();
    if (s < 0) s = 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", (s / 3600) % 24, (s / 60) % 60, s % 60);
    return buf;
}

ContestoAnalisi contestoAnalisi(StatoDataset& dataset, const ::Rete& rete, CampiImpostazioni& campi,
                                Impostazioni& imp, const ClassiEnergia& classi, RisultatiAnalisi& risultati,
                                std::vector<std::string>& console, std::vector<RigaTabella>& tabella,
                                Interazione& ui, OsservatoreRun& osservatore)
{
    return ContestoAnalisi{dataset, rete, campi, imp, classi, risultati, console, tabella, ui, osservatore,
                           ::ProiettaVeicolo, ::ProiettaVersoOstacoli};
}

void AnalizzaDistrazione(ContestoAnalisi& c, int posizione)
{
    RisultatiAnalisi& r = c.Risultati;
    const ListeIstanti& ist = c.Dataset.Istanti;

    if (posizione == 0 || c.Campi.AnalizzaFileSingolarmente) {
        azzera(r);
        r.InizioAnalisi = c.Adesso();
        c.Imp.LatoArea = leggiCampoNumerico(c.Campi.LatoArea_TXT, "Grid size");
        ricostruisciGriglia(r.Griglia, c.Imp.LatoArea, c.Dataset.EstensioneX, c.Dataset.EstensioneY);
        c.Osservatore.disegnaRete();
    }

    c.Tabella.assign(1, RigaTabella{});
    const double T = leggiCampoNumerico(c.Campi.TempoDistrazione_TXT, "Maximum distraction time [s]");
    c.Imp.TempoDistrazione = T;
    Run run(c, T);

    const long long n = static_cast<long long>(ist.size());
    const double dt = passoDataset(ist);
    // A step that is not positive leaves nothing to examine; its line is kept above the summary.
    std::string rigaPasso;
    if (!(dt > 0)) {
        rigaPasso = "intervallo dIst[" + formatGeneral(dt) + "] < 0 File: " + std::to_string(posizione);
        c.Console.push_back(rigaPasso);
    }

    long long S = 0;
    if (dt > 0) S = NumberFormat::roundEven(std::clamp(T / dt, -MaxPassi, MaxPassi));
    c.Ui.setRange(0, n - S);
    c.Ui.setPosition(0);

    if (dt > 0) {
        const long long ultimo = std::min(n - S - 1, n - 1);
        const unsigned fili = numeroFili(c.Paralleli);
        if (fili > 1 && ultimo >= 2)
            scorriParallelo(c, run, S, ultimo, fili);
        else
            scorriSequenziale(c, run, S, ultimo);
    }

    c.Ui.setPosition(n - S);
    c.Console.clear();
    if (!rigaPasso.empty()) c.Console.push_back(rigaPasso);

    const int numeroFile = static_cast<int>(c.Dataset.ListaFile.size());
    const bool fermata = c.Campi.FermaAnalisi;
    // A stopped pooled run still gets its summary, averaged over the datasets it analysed.
    if (posizione == numeroFile - 1 || !c.Dataset.AnalisiMultiplaInCorso || c.Campi.AnalizzaFileSingolarmente ||
        fermata) {
        int F = 1;
        if (c.Dataset.AnalisiMultiplaInCorso) F = fermata ? posizione + 1 : numeroFile;
        if (F < 1) F = 1;
        scriviRiepilogo(r, c.Imp.Angolo, F, c.Console);
        if (c.Campi.AnalisiAree) {
            dividiGriglia(r.Griglia, F);
            c.Osservatore.disegnaAreeEnergia();
            c.Osservatore.disegnaAreeCollisioni();
        }
        if (c.Campi.DisegnaCollisioniSbandamento) c.Osservatore.disegnaLegendaTipi();
        if (c.Campi.DisegnaCollisioniEnergia) c.Osservatore.disegnaLegendaEnergia();
    }

    if (!c.Campi.NonMostrareLaTabella) {
        c.Tabella = std::move(run.righe);
        const long long righe = static_cast<long long>(c.Tabella.size());
        c.Ui.setRange(0, righe - 1);
        c.Ui.setPosition(0);
        for (long long k = 20; k < righe; k += 20) {
            c.Ui.setPosition(k);
            c.Ui.processEvents();
        }
        c.Ui.setPosition(righe - 1);
    }

    r.AnalisiEseguita = true;
    c.Console.push_back("");
    c.Console.push_back("Tempo impiegato:\t" + formatDurata(c.Adesso() - r.InizioAnalisi));
    c.Console.push_back("");
    c.Console.push_back("Traiettorie:\t" + c.Dataset.NomeDataset);
}
