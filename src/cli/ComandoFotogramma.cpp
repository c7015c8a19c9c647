#include "cli/ComandoFotogramma.h"
#include "analyses/Animazione.h"
#include "cli/OpzioniCli.h"
#include "base/Errors.h"
#include "base/NumberFormat.h"

#include <charconv>
#include <cmath>
#include <iostream>

namespace {

// A time as users type it, with a point or a comma.
double tempo(const std::string& testo, const char* opzione)
{
    double v = 0;
    if ((NumberFormat::tryParseDouble(testo, v, NumberFormat::Point) || NumberFormat::tryParseDouble(testo, v, NumberFormat::Comma))
        && std::isfinite(v))
        return v;
    throw CommandError(std::string("frame: ") + opzione + " '" + testo + "' is not a time in seconds");
}

int istante(const Sessione& s, const std::string& testo, const char* opzione)
{
    const double t = tempo(testo, opzione);
    const int k = istanteDaTempo(s.Dataset.Istanti, t);
    if (k < 0) {
        const ListeIstanti& ist = s.Dataset.Istanti;
        throw CommandError(std::string("frame: no instant at ") + opzione + " " + testo + " s (the dataset runs from "
                           + NumberFormat::formatGeneral(ist.front().veicolo(0).Istante, NumberFormat::Point) + " to "
                           + NumberFormat::formatGeneral(ist.back().veicolo(0).Istante, NumberFormat::Point) + " s)");
    }
    return k;
}

} // namespace

int comandoFrame(Sessione& s, const OpzioniCli& o)
{
    std::optional<std::string> istanteTxt, daTxt, aTxt, ogniTxt, uscita, veicolo, dimensione, vista;
    for (size_t i = 0; i < o.args.size(); ++i) {
        const std::string& a = o.args[i];
        auto valore = [&]() {
            if (i + 1 >= o.args.size()) throw UsageError("frame: option " + a + " needs a value");
            return o.args[++i];
        };
        if (a == "--instant") istanteTxt = valore();
        else if (a == "--from") daTxt = valore();
        else if (a == "--to") aTxt = valore();
        else if (a == "--every") ogniTxt = valore();
        else if (a == "--out") uscita = valore();
        else if (a == "--vehicle") veicolo = valore();
        else if (a == "--size") dimensione = valore();
        else if (a == "--view") vista = valore();
        else if (a.size() > 2 && a.compare(0, 2, "--") == 0) throw UsageError("frame: unknown option " + a);
        else throw UsageError("frame: unexpected argument '" + a + "'");
    }
    const bool intervallo = daTxt || aTxt || ogniTxt;
    if (istanteTxt && intervallo) throw UsageError("frame: give either --instant or --from/--to, not both");
    if (!istanteTxt && !intervallo) throw UsageError("frame needs --instant T, or --from T1 --to T2 [--every N]");
    if (intervallo && !(daTxt && aTxt)) throw UsageError("frame: --from and --to go together");
    if (!uscita) throw UsageError("frame needs --out FILE.png (a prefix with --from/--to)");

    if (s.Dataset.Istanti.empty())
        throw CommandError("frame: no trajectories are loaded (give --kestrel FILE or --ssam FILE)");
    RichiestaFotogramma r;
    // The vehicle as the tables name it: a SUMO dataset's own ids.
    if (veicolo) r.Veicolo = s.Dataset.chiaveDaNome(*veicolo);
    if (dimensione) r.Dimensione = leggiDimensione(*dimensione);
    if (vista) r.Vista = leggiVista(*vista);

    if (istanteTxt) {
        r.Istante = istante(s, *istanteTxt, "--instant");
        salvaFotogramma(s, r, *uscita);
        std::cout << *uscita << '\n';
        return 0;
    }
    int ogni = 1;
    if (ogniTxt) {
        const auto fine = ogniTxt->data() + ogniTxt->size();
        const auto esito = std::from_chars(ogniTxt->data(), fine, ogni);
        if (esito.ec != std::errc() || esito.ptr != fine || ogni < 1)
            throw CommandError("frame: --every '" + *ogniTxt + "' is not a whole number of instants of at least 1");
    }
    const int k0 = istante(s, *daTxt, "--from");
    const int k1 = istante(s, *aTxt, "--to");
    for (const std::string& path : salvaFotogrammi(s, r, k0, k1, ogni, *uscita)) std::cout << path << '\n';
    return 0;
}
