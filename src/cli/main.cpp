#include "analyses/Comandi.h"
#include "analyses/SoglieLegenda.h"
#include "cli/CliInterazione.h"
#include "cli/ComandoAnalisi.h"
#include "cli/ComandoConfronto.h"
#include "cli/ComandoFotogramma.h"
#include "cli/ComandoFrequenze.h"
#include "cli/ComandoInfo.h"
#include "cli/ComandoZone.h"
#include "cli/OpzioniCli.h"
#include "base/Errors.h"
#include "base/NumberFormat.h"

#include <QGuiApplication>

#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <iostream>

namespace {

const char* const kUsage =
    "Usage: lantern-pilot-cli [SETTINGS] [TRAJECTORIES] [NETWORK]\n"
    "                         [--save-converted OUT] [--thresholds \"T1;...;T9\"] COMMAND [ARGS]\n"
    "\n"
    "Trajectories are loaded first, then the network, whatever the order of the options; a SUMO\n"
    "network is read before SUMO FCD trajectories, which then share its frame.\n"
    "\n"
    "Trajectory and network inputs:\n"
    "  --kestrel FILE     KESTREL trajectory table\n"
    "  --ssam FILE        SSAM CSV export\n"
    "  --trj FILE         SSAM binary trajectory file (.trj: VISSIM, Aimsun, Paramics, SUMO);\n"
    "                     feet become metres (x 0.3048), speeds km/h (x 3.6)\n"
    "  --fcd FILE         SUMO FCD output (.xml or .xml.gz, told by content)\n"
    "  --vtypes FILE      SUMO route or additional file with vType definitions (repeatable)\n"
    "  --highd FILE       highD XX_tracks.csv (XX_tracksMeta.csv, XX_recordingMeta.csv beside it)\n"
    "  --every N          highD: keep one frame in N (1)\n"
    "  --ngsim FILE       NGSIM vehicle trajectory CSV\n"
    "  --network FILE     KESTREL network file\n"
    "  --sumo-net FILE    SUMO network (.net.xml): lanes as links\n"
    "  --sumo-polys FILE  SUMO additional file whose polygons become obstacles\n"
    "  --poly-kinds LIST  polygon type to obstacle kind, \"type=rigido|elastico|none,...\"\n"
    "                     (defaults: building, wall rigido; barrier, guardrail, fence elastico)\n"
    "\n"
    "Commands:\n"
    "  info                          print the loaded dataset's description, tab-separated\n"
    "  export-table OUT              write the loaded dataset as a KESTREL table\n"
    "  single [--save-results FILE] [--save-table FILE] [GIS]\n"
    "                                single dataset analysis; console text on stdout\n"
    "  multiple [GIS]                analysis of every dataset of the trajectory file's folder;\n"
    "                                prints the path of every file written on stdout, one a\n"
    "                                line, and the folder they went to on stderr. A file of the\n"
    "                                folder that fails to load is skipped: not analysed, not\n"
    "                                counted, reported as \"skipped FILE: reason\" on stderr and\n"
    "                                listed under \"File scartati:\" at the end of the summary\n"
    "  multiple --shard K/N --partial DIR\n"
    "                                one share of a pooled multiple analysis: the datasets at the\n"
    "                                list positions p (0-based) with p mod N = K-1, each written as\n"
    "                                a partial result file into DIR (replaced when run again); with\n"
    "                                --individually, --shard alone: the share's datasets' folders\n"
    "  merge --partial DIR [--partial DIR ...] --out FOLDER\n"
    "                                merge the partial results of every share into FOLDER: the\n"
    "                                files a single pooled run writes into \"Tabelle\", the same\n"
    "                                bytes (the elapsed time is the shards' recorded work); takes\n"
    "                                no settings or inputs: they come from the partial results\n"
    "  GIS: --gis DIR [--crs EPSG:NNNN --origin X0,Y0]\n"
    "                                also write DIR/collisions.gpkg and DIR/areas.tif (one\n"
    "                                folder per dataset with --individually); the drawing\n"
    "                                frame's (0, 0) is projected point (X0, Y0). Without them a\n"
    "                                SUMO network's location places the files, else they are\n"
    "                                in a local frame (a warning says so). Not with --partial\n"
    "  zones ZONFILE PREVIOUS_FOLDER [--flow] [--grids \"T  L.E\"] [--save-table OUT] [--export OUT]\n"
    "                                zone analysis over the grid files of a previous analysis;\n"
    "                                --grids picks the set of grid files (the time and threshold\n"
    "                                texts of that analysis) when the folder holds several\n"
    "  compare --a FOLDER_A [--network-a FILE] --b FOLDER_B [--network-b FILE]\n"
    "          [--kind kestrel|ssam|fcd] [--out DIR]\n"
    "                                analyse every dataset of both folders one by one and\n"
    "                                compare design B against design A into DIR\n"
    "                                (default: \"Confronto\" beside FOLDER_A)\n"
    "  frequency TABLE [--thresholds default|uniform|\"T1;...;Tn\"] [--save-all BASE]\n"
    "                                frequency classes of an occurrence table\n"
    "  frame --instant T --out FILE.png [--vehicle ID] [--size WxH] [--view X0,Y0,X1,Y1]\n"
    "                                one replay frame at time T [s]: footprints by speed,\n"
    "                                network, and with --vehicle its look-away projections\n"
    "                                and first hits; default size 1280x800, default view\n"
    "                                the whole network and dataset [m]\n"
    "  frame --from T1 --to T2 [--every N] --out PREFIX [--vehicle ID] [--size WxH] [--view ...]\n"
    "                                frames of every N-th instant from T1 to T2, written as\n"
    "                                PREFIX00000.png, PREFIX00001.png, ...\n"
    "\n"
    "Settings (the main window's fields, as typed):\n"
    "  --time TEXT        maximum distraction time [s] (3)\n"
    "  --angle TEXT       drift angle [degrees] (15)\n"
    "  --scale TEXT       drawing scale [pixels per metre] (2)\n"
    "  --grid TEXT        grid size [m] (5)\n"
    "  --min-energy TEXT  minimum energy threshold [J] (0)\n"
    "  --round N          rounding step of the frequencies: 1, 10, 100, 1000, 10000 (1000)\n"
    "  --show-table       fill the individual collisions table\n"
    "  --individually     analyse the datasets of a folder one by one\n"
    "  --no-areas         do not analyse dangerous areas\n"
    "  --frequencies      write the occurrence tables\n"
    "  --quiet            no progress on stderr (messages and errors are still printed)\n"
    "  --help             this text\n"
    "\n"
    "Progress goes to stderr: on a terminal one line updated in place; otherwise (a log, a\n"
    "pipe) one line per dataset and at most one line per 10 % of a dataset's work.\n"
    "\n"
    "Exit status:\n"
    "  0  done\n"
    "  1  error (the message on stderr names the cause)\n"
    "  2  wrong command line\n"
    "  3  finished, some inputs skipped (every output was written)\n";

std::string needValue(int& i, int argc, char** argv)
{
    if (i + 1 >= argc) throw UsageError(std::string("option ") + argv[i] + " needs a value");
    return argv[++i];
}

void parse(int argc, char** argv, OpzioniCli& o, CampiImpostazioni& campi)
{
    int i = 1;
    for (; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--kestrel") o.kestrel = needValue(i, argc, argv);
        else if (a == "--ssam") o.ssam = needValue(i, argc, argv);
        else if (a == "--trj") o.trj = needValue(i, argc, argv);
        else if (a == "--network") o.network = needValue(i, argc, argv);
        else if (a == "--fcd") o.fcd = needValue(i, argc, argv);
        else if (a == "--vtypes") o.vtypes.push_back(needValue(i, argc, argv));
        else if (a == "--highd") o.highd = needValue(i, argc, argv);
        else if (a == "--every") o.every = needValue(i, argc, argv);
        else if (a == "--ngsim") o.ngsim = needValue(i, argc, argv);
        else if (a == "--sumo-net") o.sumoNet = needValue(i, argc, argv);
        else if (a == "--sumo-polys") o.sumoPolys = needValue(i, argc, argv);
        else if (a == "--poly-kinds") o.polyKinds = needValue(i, argc, argv);
        else if (a == "--save-converted") o.saveConverted = needValue(i, argc, argv);
        else if (a == "--thresholds") o.thresholds = needValue(i, argc, argv);
        else if (a == "--time") campi.TempoDistrazione_TXT = needValue(i, argc, argv);
        else if (a == "--angle") campi.Angolo_TXT = needValue(i, argc, argv);
        else if (a == "--scale") campi.scala_TXT = needValue(i, argc, argv);
        else if (a == "--grid") campi.LatoArea_TXT = needValue(i, argc, argv);
        else if (a == "--min-energy") campi.LimiteEnergiaMinima_TXT = needValue(i, argc, argv);
        else if (a == "--round") {
            std::string v = needValue(i, argc, argv);
            if (v != "1" && v != "10" && v != "100" && v != "1000" && v != "10000")
                throw UsageError("--round takes 1, 10, 100, 1000 or 10000, not '" + v + "'");
            campi.ArrotondaOccorrenze_LST = v;
        }
        else if (a == "--show-table") campi.NonMostrareLaTabella = false;
        else if (a == "--individually") campi.AnalizzaFileSingolarmente = true;
        else if (a == "--no-areas") campi.AnalisiAree = false;
        else if (a == "--frequencies") campi.ValutaOccorrenze = true;
        else if (a == "--quiet") o.quiet = true;
        else if (a.size() > 2 && a.compare(0, 2, "--") == 0) throw UsageError("unknown option " + a);
        else break;
    }
    if (i >= argc) throw UsageError("no command given");
    o.command = argv[i++];
    for (; i < argc; ++i) o.args.emplace_back(argv[i]);
    if (o.traiettorieDate() > 1)
        throw UsageError("give one of --kestrel, --ssam, --trj, --fcd, --highd and --ngsim");
    if (o.every && !o.highd) throw UsageError("--every goes with --highd");
    if (o.every) {
        const std::string& n = *o.every;
        if (n.empty() || n.size() > 6 || n.find_first_not_of("0123456789") != std::string::npos || std::stoi(n) < 1)
            throw UsageError("--every takes a whole number from 1 on, not '" + n + "'");
    }
    if (o.network && o.sumoNet) throw UsageError("give either --network or --sumo-net, not both");
    if (!o.vtypes.empty() && !o.fcd) throw UsageError("--vtypes goes with --fcd");
    if ((o.sumoPolys || o.polyKinds) && !o.sumoNet) throw UsageError("--sumo-polys and --poly-kinds go with --sumo-net");
}

/// A wrong command line: the reason and the usage hint on stderr, exit code 2.
int erroreUso(const char* motivo)
{
    std::cerr << "lantern-pilot-cli: " << motivo << "\nTry 'lantern-pilot-cli --help'.\n";
    return 2;
}

/// Loads what the options name, then runs the command; returns its exit code.
int esegui(Sessione& s, const OpzioniCli& o, CliInterazione& ui)
{
    if (o.saveConverted) {
        ui.rispostaSalvataggio = o.saveConverted;
        ui.filtroRisposta = FiltroTabellaConvertita;
    }
    // The SUMO network first: FCD trajectories are placed in its frame.
    if (o.sumoNet) caricaReteSumo(s, *o.sumoNet, o.sumoPolys.value_or(""), o.polyKinds.value_or(""));
    s.Simulatore.FileTipi = o.vtypes;
    if (o.every) s.Simulatore.OgniN = std::stoi(*o.every);
    // A file that lacks the needed columns was told on stderr; the command does not run on
    // the empty dataset it leaves.
    if (o.kestrel && !caricaTraiettorieKestrel(s, *o.kestrel))
        throw CommandError(*o.kestrel + ": not loaded: it is not a KESTREL trajectory table");
    if (o.ssam && !caricaTraiettorieSsam(s, *o.ssam))
        throw CommandError(*o.ssam + ": not loaded: it is not an SSAM trajectory file");
    if (o.fcd) caricaTraiettorieFcd(s, *o.fcd);
    if (o.highd) caricaTraiettorieHighD(s, *o.highd);
    if (o.ngsim) caricaTraiettorieNgsim(s, *o.ngsim);
    if (o.trj) caricaTraiettorieTrj(s, *o.trj);
    ui.rispostaSalvataggio.reset();
    if (o.network) caricaRete(s, *o.network);
    if (o.sumoNet) ridisegnaRete(s);
    // After the loads, so the thresholds are read with the separator they set.
    if (o.thresholds) applicaSoglieDaTesto(s, *o.thresholds);
    if (o.command == "info") return comandoInfo(s, o);
    if (o.command == "export-table") return comandoExportTable(s, o);
    if (o.command == "single") return comandoSingle(s, o);
    if (o.command == "multiple") return comandoMultiple(s, o);
    if (o.command == "merge") return comandoMerge(s, o);
    if (o.command == "compare") return comandoCompare(s, o);
    if (o.command == "zones") return comandoZones(s, o);
    if (o.command == "frequency") return comandoFrequency(s, o);
    if (o.command == "frame") return comandoFrame(s, o);
    throw UsageError("unknown command '" + o.command + "'");
}

} // namespace

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::cout << kUsage;
            return 0;
        }
    }
    // Images and text are drawn off screen; no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt warns on stderr without a runtime folder; scripts read stderr for messages.
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
        const std::string dir = "/tmp/lantern-pilot-runtime-" + std::to_string(::getuid());
        ::mkdir(dir.c_str(), 0700);
        qputenv("XDG_RUNTIME_DIR", QByteArray::fromStdString(dir));
    }
    // Never destroyed either: taking the fonts and the platform down again costs more than
    // the commands on small datasets; the process ends right after the command.
    static int qtArgc = 1;
    static QGuiApplication* const app = new QGuiApplication(qtArgc, argv);
    (void)app;

    // Never freed: the process ends right after the command, and handing a large dataset back
    // record by record would only lengthen the run. Kept reachable for leak checkers.
    static Sessione* const sessione = new Sessione;
    Sessione& s = *sessione;
    // No window shows the drawings: they are painted only when a command saves them.
    s.Pittura.Differita = true;
    CliInterazione ui;
    s.Ui = &ui;
    OpzioniCli o;
    try {
        parse(argc, argv, o, s.Campi);
    } catch (const UsageError& e) {
        return erroreUso(e.what());
    }
    using Avanzamento = CliInterazione::Avanzamento;
    ui.setModo(o.quiet ? Avanzamento::Nessuno : ::isatty(STDERR_FILENO) ? Avanzamento::Terminale : Avanzamento::Righe);
    try {
        const int rc = esegui(s, o, ui);
        ui.finish();
        return rc;
    } catch (const UsageError& e) {
        ui.finish();
        return erroreUso(e.what());
    } catch (const std::exception& e) {
        ui.finish();
        std::cerr << "lantern-pilot-cli: " << e.what() << '\n' << std::flush;
        return 1;
    }
}
