#include "analyses/DopoAnalisi.h"

DopoAnalisi dopoAnalisi(ModoAnalisi modo, bool analisiAree)
{
    if (!analisiAree || modo == ModoAnalisi::MultiplaSingolarmente) return DopoAnalisi::Niente;
    return DopoAnalisi::MostraAreeEnergiaTotale;
}
