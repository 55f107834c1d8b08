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

template <class F> QWidget *nuova(QWidget *proprietario)
{
    return new F(proprietario);
}

using Fabbrica = QWidget *(*)(QWidget *);

struct Voce
{
    const char *nome;
    Fabbrica fabbrica;
};

const Voce Voci[] = {
    {"frmTipoCassaF4", &nuova<frmTipoCassaF4>},
    {"frmCausalePagamentoF4", &nuova<frmCausalePagamentoF4>},
    {"frmRegimeFiscaleF4", &nuova<frmRegimeFiscaleF4>},
    {"frmPraticheF4", &nuova<frmPraticheF4>},
    {"frmRubricaF4", &nuova<frmRubricaF4>},
    {"frmComuniF4", &nuova<frmComuniF4>},
    {"frmAbbonamentiF4", &nuova<frmAbbonamentiF4>},
    {"frmFatturaF4", &nuova<frmFatturaF4>},
    {"frmPrestazioniF4Raggruppamenti", &nuova<frmPrestazioniF4Raggruppamenti>},
    {"frmRubricaEmail", &nuova<frmRubricaEmail>},
    {"frmModalitaPagamentoF4", &nuova<frmModalitaPagamentoF4>},
    {"frmASWSigleIvaF4", &nuova<frmASWSigleIvaF4>},
    {"frmASWTipologiaDocumentoF4", &nuova<frmASWTipologiaDocumentoF4>},
    {"frmNazioniF4", &nuova<frmNazioniF4>},
    {"frmAltreRitenute", &nuova<frmAltreRitenute>},
    {"frmElencoDocumentiStandardF4", &nuova<frmElencoDocumentiStandardF4>},
};

} // namespace

void RegistraFinestreF4(const RegistrazioneFinestra &registra)
{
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
