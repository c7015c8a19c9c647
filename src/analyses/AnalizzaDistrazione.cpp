#include "analyses/AnalizzaDistrazione.h"

#include "analyses/AvanzamentoSessione.h"
#include "analyses/Riepilogo.h"
#include "analyses/TabellaCollisioni.h"
#include "engine/GrigliaAree.h"
#include "engine/ScorrimentoIstanti.h"
#include <cstdio>

namespace {

} // namespace

ContestoAnalisi creaContestoAnalisi(Sessione& s, OsservatoreRun& osservatore) { return ContestoAnalisi{s, osservatore}; }

void usaScansioniLetterali(ContestoAnalisi& c) { usaScansioniLetterali(c.Motore); }

std::string formatDurata(std::chrono::steady_clock::duration elapsed)
{
    long long s = std::chrono::duration_cast<std::chrono::seconds>(elapsed).count();
    if (s < 0) s = 0;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", (s / 3600) % 24, (s / 60) % 60, s % 60);
    return buf;
}

namespace {

// The summary over `F` datasets, the grid divided by them and the windows that show them.
void scriviChiusura(ContestoAnalisi& c, int F, bool congiunta)
{
    Sessione& s = c.S;
    const Impostazioni& imp = s.Imp;
    if (!congiunta || F < 1) F = 1;
    scriviRiepilogo(s.Risultati, imp.Angolo, F, s.Formato, s.Console);
    if (imp.AnalisiAree) {
        dividiGriglia(s.Risultati.Griglia, F);
        c.Osservatore.aggiornaAreeEnergia();
        c.Osservatore.aggiornaAreeCollisioni();
    }
    if (imp.DisegnaCollisioniSbandamento) c.Osservatore.aggiornaLegendaTipi();
    if (imp.DisegnaCollisioniEnergia) c.Osservatore.aggiornaLegendaEnergia();
}

void righeFinali(ContestoAnalisi& c)
{
    Sessione& s = c.S;
    s.Console.push_back("");
    s.Console.push_back("Tempo impiegato:\t" + formatDurata(c.Adesso() - s.Risultati.InizioAnalisi));
    s.Console.push_back("");
    s.Console.push_back("Traiettorie:\t" + c.UltimoDataset);
}

} // namespace

void azzeraAnalisi(ContestoAnalisi& c)
{
    Sessione& s = c.S;
    azzeraRisultati(s.Risultati);
    s.CollisioniRun.clear();
    s.Risultati.InizioAnalisi = c.Adesso();
    ricostruisciGriglia(s.Risultati.Griglia, s.Imp.LatoArea, s.Dataset.EstensioneX, s.Dataset.EstensioneY, s.Formato);
    c.Osservatore.disegnaRete();
}

bool analizzaTurno(ContestoAnalisi& c, const TurnoAnalisi& turno)
{
    CorsaTurno corsa;
    corsa.Passo = passoDataset(c.S.Dataset.Istanti);
    corsa.Esegui = [](ContestoRun& run) { return eseguiRun(run).Fermata; };
    return analizzaTurno(c, turno, corsa);
}

bool analizzaTurno(ContestoAnalisi& c, const TurnoAnalisi& turno, const CorsaTurno& corsa)
{
    Sessione& s = c.S;
    RisultatiAnalisi& r = s.Risultati;
    const Impostazioni& imp = s.Imp;

    if (turno.Azzera) azzeraAnalisi(c);

    s.Tabella_TXT = TabellaCollisioni{};

    // A step that is not positive leaves nothing to examine; its line is kept above the summary.
    const double dt = corsa.Passo;
    std::string rigaPasso;
    if (!(dt > 0)) {
        rigaPasso = "intervallo dIst[" + NumberFormat::formatGeneral(dt, s.Formato) + "] < 0 File: " +
                    std::to_string(turno.Posizione);
        s.Console.push_back(rigaPasso);
    }

    AvanzamentoSessione avanzamento(s);
    std::vector<std::string> diagnostica;
    RigheCollisione righe;
    ContestoRun run{s.Dataset.Istanti, s.Rete,      imp,         s.Classi,      r,
                    righe,             diagnostica, avanzamento, c.Osservatore, s.Formato,
                    c.Motore};
    if (!s.Dataset.NomiVeicoli.empty()) run.NomiVeicoli = &s.Dataset.NomiVeicoli;
    std::vector<UrtoOstacoloRiga> urtiOstacoli;
    if (s.ConservaCollisioni) {
        run.RegistraRighe = true;
        run.UrtiOstacoli = &urtiOstacoli;
    }
    const bool fermata = corsa.Esegui(run);
    // One set of rows, read by the table when it is shown and by an export when they are kept.
    auto condivise = std::make_shared<const RigheCollisione>(std::move(righe));
    if (s.ConservaCollisioni) {
        CollisioniDataset& fatte = s.CollisioniRun.emplace_back();
        fatte.NomeDataset = s.Dataset.NomeDataset;
        fatte.Righe = condivise;
        fatte.Ostacoli = std::move(urtiOstacoli);
    }

    // The summary replaces the console: the walk's error lines are not kept.
    s.Console.clear();
    if (!rigaPasso.empty()) s.Console.push_back(rigaPasso);
    c.RigaPasso = rigaPasso;
    c.UltimoDataset = s.Dataset.NomeDataset;

    if (turno.Riepilogo) scriviChiusura(c, turno.Divisore, s.Dataset.AnalisiMultiplaInCorso);

    // Formatted when read, with the numbers' format as it is now.
    if (imp.MostraTabella) s.Tabella_TXT = TabellaCollisioni(std::move(condivise), s.Formato);

    r.AnalisiEseguita = true;
    righeFinali(c);
    return fermata;
}

void concludiAnalisiCongiunta(ContestoAnalisi& c, int analizzati)
{
    Sessione& s = c.S;
    s.Console.clear();
    if (!c.RigaPasso.empty()) s.Console.push_back(c.RigaPasso);
    scriviChiusura(c, analizzati, true);
    righeFinali(c);
}

bool AnalizzaDistrazione(ContestoAnalisi& c, int posizione)
{
    Sessione& s = c.S;
    const bool singolarmente = s.Imp.AnalizzaFileSingolarmente;
    const bool congiunta = s.Dataset.AnalisiMultiplaInCorso && !singolarmente;
    const int numeroFile = static_cast<int>(s.Dataset.ListaFile.size());
    TurnoAnalisi turno;
    turno.Posizione = posizione;
    turno.Azzera = posizione == 0 || singolarmente;
    turno.Riepilogo = !congiunta || posizione == numeroFile - 1;
    turno.Divisore = numeroFile;
    const bool fermata = analizzaTurno(c, turno);
    // A stopped pooled run still gets its summary, averaged over the datasets it analysed.
    if (fermata && !turno.Riepilogo) concludiAnalisiCongiunta(c, posizione + 1);
    return fermata;
}
