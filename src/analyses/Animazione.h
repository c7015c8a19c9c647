#pragma once

#include "analyses/CollisioniAnimazione.h"
#include "analyses/Sessione.h"
#include "maps/FotogrammaAnimazione.h"

#include <QImage>
#include <QRectF>
#include <QSize>

#include <optional>
#include <string>
#include <vector>

class IndiceOstacoli;

/// The look-away settings as the run reads them: drift angle [degrees] and maximum
/// distraction time [s].
struct ParametriProiezione {
    double Angolo = 15;
    double Tempo = 3;
};
/// The main window's texts in the session's number format; throws CommandError naming the
/// field when a text is not a number.
ParametriProiezione parametriProiezione(const CampiImpostazioni& campi, NumberFormat::Format formato);

/// The projections of the vehicle at entry `voce` of instant k if its driver looked away
/// there: the run examines it at instant k + 1 from its record at k. Not projected (Proiettata
/// false) at the last instant, when the vehicle leaves at k + 1 or when it stands still.
/// `indice` (optional) is an IndiceOstacoli over s.Rete.Ostacoli, built once per network by
/// a caller that projects frame after frame.
ProiezioniVeicolo proiezioniDa(const Sessione& s, int k, int voce, const ParametriProiezione& p,
                               const IndiceOstacoli* indice = nullptr);

/// The scene of instant k with entry `voce` selected (-1: none): `proiezioni` receives the
/// selected vehicle's projections and must outlive the scene; `collisioni` (optional) gives
/// the markers; `indice` as for proiezioniDa.
ScenaAnimazione scenaAnimazione(const Sessione& s, int k, int voce, const ParametriProiezione& p,
                                ProiezioniVeicolo& proiezioni, const CollisioniAnimazione* collisioni,
                                const IndiceOstacoli* indice = nullptr);

/// The markers of the last run's collisions (recorded when the table is shown), above the
/// minimum energy it ran with.
CollisioniAnimazione collisioniSessione(const Sessione& s);

/// What a frame shows: the instant (index), the selected vehicle's key text, the picture's
/// size [pixels] and the area [m] (the whole network and dataset when not given).
struct RichiestaFotogramma {
    int Istante = 0;
    std::optional<std::string> Veicolo;
    QSize Dimensione{1280, 800};
    std::optional<QRectF> Vista;
};

/// Largest picture side [pixels].
inline constexpr int LatoMassimoFotogramma = 16384;

/// The picture of one replay frame, with the markers of the last run's collisions. Throws
/// CommandError when no dataset is loaded, for an instant out of range, a vehicle absent
/// from the instant, a size outside 1..16384 pixels a side or an empty view.
QImage fotogrammaAnimazione(const Sessione& s, const RichiestaFotogramma& r);
/// The same, written as PNG (replacing the file; IoError when it cannot be written).
void salvaFotogramma(const Sessione& s, const RichiestaFotogramma& r, const std::string& path);
/// Frames of instants k0, k0 + ogni, ... up to k1, written as prefisso + a five-digit
/// sequence number from 00000 + ".png"; the request's instant is ignored. Returns the paths.
/// Throws CommandError for k0 > k1 or ogni < 1, and as fotogrammaAnimazione, before
/// writing anything.
std::vector<std::string> salvaFotogrammi(const Sessione& s, const RichiestaFotogramma& r, int k0, int k1, int ogni,
                                         const std::string& prefisso);

/// The view area of "--view X0,Y0,X1,Y1" and the size of "--size WxH"; CommandError when
/// malformed. Numbers take a point.
QRectF leggiVista(const std::string& testo);
QSize leggiDimensione(const std::string& testo);
