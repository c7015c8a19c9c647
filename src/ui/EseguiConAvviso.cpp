#include "ui/EseguiConAvviso.h"

#include <exception>
#include <optional>

bool eseguiConAvviso(Dialoghi& dialoghi, const Avviso& avviso, const std::function<void()>& comando,
                     const std::function<void()>& poi)
{
    std::optional<QString> errore;
    try {
        comando();
    } catch (const std::exception& e) {
        errore = QString::fromStdString(e.what());
    }
    if (poi) poi();
    if (errore) dialoghi.messaggio(avviso.Genitore, avviso.Icona, avviso.Titolo, *errore);
    return !errore;
}
