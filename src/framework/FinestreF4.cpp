/*
 * One table pairs the name of each lookup window with the function that makes it. Registration
 * walks the whole table and passes every pair on, while a request by name walks it until the name
 * is found and runs that function for the owner. A window added to the table is therefore both
 * registered and found by name.
 */
#include "framework/FinestreF4.h"

#include "framework/ElenchiRicerca.h"
#include "framework/frmASWSigleIvaF4.h"
#include "framework/frmASWTipologiaDocumentoF4.h"
#include "framework/frmAbbonamentiF4.h"
#include "framework/frmAltreRitenute.h"
#include "framework/frmCausalePagamentoF4.h"
#include "framework/frmComuniF4.h"
#include "framework/frmElencoDocumentiStandardF4.h"
#include "framework/frmFatturaF4.h"
#include "framework/frmModalitaPagamentoF4.h"
#include "framework/frmNazioniF4.h"
#include "framework/frmPraticheF4.h"
#include "framework/frmPrestazioniF4Raggruppamenti.h"
#include "framework/frmRegimeFiscaleF4.h"
#include "framework/frmRubricaEmail.h"
#include "framework/frmRubricaF4.h"
#include "framework/frmTipoCassaF4.h"

namespace {

using Fabbrica = QWidget *(*)(QWidget *);

// The name is kept as a plain literal, so the table builds no QString of its own; each use
// converts or compares it as Latin-1.
struct Voce
{
    const char *nome;
    Fabbrica fabbrica;
};

// No name stands twice: a lookup stops at the first match, so a second entry of the same name
// would never be reached by it. Capitals count in the match.
const Voce Voci[] = {
    {"frmTipoCassaF4", &NuovaFinestra<frmTipoCassaF4>},
    {"frmCausalePagamentoF4", &NuovaFinestra<frmCausalePagamentoF4>},
    {"frmRegimeFiscaleF4", &NuovaFinestra<frmRegimeFiscaleF4>},
    {"frmPraticheF4", &NuovaFinestra<frmPraticheF4>},
    {"frmRubricaF4", &NuovaFinestra<frmRubricaF4>},
    {"frmComuniF4", &NuovaFinestra<frmComuniF4>},
    {"frmAbbonamentiF4", &NuovaFinestra<frmAbbonamentiF4>},
    {"frmFatturaF4", &NuovaFinestra<frmFatturaF4>},
    {"frmPrestazioniF4Raggruppamenti", &NuovaFinestra<frmPrestazioniF4Raggruppamenti>},
    {"frmRubricaEmail", &NuovaFinestra<frmRubricaEmail>},
    {"frmModalitaPagamentoF4", &NuovaFinestra<frmModalitaPagamentoF4>},
    {"frmASWSigleIvaF4", &NuovaFinestra<frmASWSigleIvaF4>},
    {"frmASWTipologiaDocumentoF4", &NuovaFinestra<frmASWTipologiaDocumentoF4>},
    {"frmNazioniF4", &NuovaFinestra<frmNazioniF4>},
    {"frmAltreRitenute", &NuovaFinestra<frmAltreRitenute>},
    {"frmElencoDocumentiStandardF4", &NuovaFinestra<frmElencoDocumentiStandardF4>},
};

} // namespace

void RegistraFinestreF4(const RegistrazioneFinestra &registra)
{
    // What is handed over is the factory, not a window: nothing is created here.
    for (const Voce &v : Voci)
        registra(QString::fromLatin1(v.nome), v.fabbrica);
}

QWidget *NuovaFinestraF4(const QString &nome, QWidget *proprietario)
{
    for (const Voce &v : Voci)
        if (nome == QLatin1String(v.nome))
            return v.fabbrica(proprietario);
    return nullptr;
}
