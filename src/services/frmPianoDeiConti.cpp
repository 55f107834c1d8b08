/*
 * Edits the accounts of the chart on a single card. One table of definitions drives both the
 * layout made in the constructor and the input rules applied in InizializzaInput. The card events
 * then carry values between the fields and a Conto. m_letto is the state they share: clearing,
 * loading and saving each renew it, and Salva receives it beside the new values, so it has to
 * match the record on the card.
 */
#include "services/frmPianoDeiConti.h"

#include "common/tqGestioneTabelle.h"
#include "database/mDittaInLinea.h"
#include "framework/DefinizioneDato.h"
#include "framework/DirettiveCampo.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace tg = tqGestioneTabelle;

namespace {

// These values also index the array of fields in the constructor, so the order of both has to
// agree.
enum : quint8 { DatoCodice = 0, DatoDescrizione, DatoContabilita, NumeroDati };

const DefinizioneDato Definizioni[] = {
    {.n = DatoCodice,
     .controllo = "txtCodice",
     .etichetta = "Codice",
     .tipoInput = cDato::InputCifre,
     .lunghezza = 6,
     .obbligatorio = true,
     .controllaAllUscita = true,
     .testo = "Codice"},
    {.n = DatoDescrizione,
     .controllo = "txtDescrizione",
     .etichetta = "Descrizione",
     .lunghezza = 50,
     .obbligatorio = true,
     .testo = "Descrizione"},
    {.n = DatoContabilita,
     .controllo = "txtContabilita",
     .etichetta = "Codice conto in contabilità",
     .tipoInput = cDato::InputCifre,
     .lunghezza = 6,
     .testo = "Codice in contabilità"},
};

} // namespace

frmPianoDeiConti::frmPianoDeiConti(QWidget *parent)
    : FinestraRecord({.nome = QStringLiteral("frmPianoDeiConti"),
                      .didascalia = QStringLiteral("Piano dei Conti"),
                      .larghezza = 9600,
                      .altezza = 6600,
                      .numeroDati = NumeroDati},
                     parent)
{
    auto *corInput0 = new QGroupBox(this);
    corInput0->setObjectName(QStringLiteral("corInput0"));
    auto *g = new QGridLayout(corInput0);
    txtCodice = new QLineEdit(corInput0);
    txtDescrizione = new QLineEdit(corInput0);
    txtContabilita = new QLineEdit(corInput0);
    // Ordered like the enum: DatoContabilita is 2 and picks txtContabilita. A new definition needs
    // its field here too, or the index runs past the end.
    QLineEdit *const campi[] = {txtCodice, txtDescrizione, txtContabilita};
    int r = 0;
    for (const DefinizioneDato &d : Definizioni) {
        QLineEdit *campo = campi[d.n];
        // The object name is the one by which the definition refers to its field.
        campo->setObjectName(QString::fromUtf8(d.controllo));
        g->addWidget(NuovaEtichetta(corInput0, -1, QString::fromUtf8(d.testo)), r, 0);
        // The description also takes column 2, the one that stretches, so it widens with the
        // window while the two codes stay narrow.
        g->addWidget(campo, r, 1, 1, d.n == DatoDescrizione ? 2 : 1);
        ++r;
    }
    g->setColumnStretch(2, 1);
    g->setRowStretch(r, 1);

    CreaFrame();
}

frmPianoDeiConti::~frmPianoDeiConti() = default;

// Made afresh for each operation, from the shared connection of the company database named at that
// moment.
ArchivioPianoDeiConti frmPianoDeiConti::Archivio() const
{
    return ArchivioPianoDeiConti(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda));
}

void frmPianoDeiConti::InizializzaInput(DatiScheda &aDati)
{
    ApplicaDefinizioni(aDati, this, Definizioni);
    // Compared as stored: the code is kept as typed.
    aDati[DatoCodice].Direttiva(DirettiveCampo::CodiceEsistente(mDittaInLinea::ConnessioneAzienda,
                                                                ArchivioPianoDeiConti::QueryCodiceEsistente));
}

void frmPianoDeiConti::SchedaAzzera(DatiScheda &, QString &)
{
    // The code can be typed only for a new account; loading or saving one locks it. The empty
    // m_letto tells Salva that nothing was read before.
    txtCodice->setEnabled(true);
    m_letto = Conto();
}

void frmPianoDeiConti::SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &, quint8 &)
{
    txtCodice->setEnabled(false);
    // A read that fails leaves nothing of the record before.
    m_letto = Conto();
    // An account that is not found gives an empty Conto, and so blank fields.
    m_letto = Archivio().Leggi(IDRecord).value_or(Conto());
    aDati[DatoCodice].Valore(m_letto.sigla);
    aDati[DatoDescrizione].Valore(m_letto.descrizione);
    aDati[DatoContabilita].Valore(m_letto.contoContabilita);
}

// Salva returns the id to keep, which goes back to the frame through IDRecord. If it throws, the
// lines after it are skipped: m_letto keeps the earlier values and a new code stays editable.
// After a success m_letto takes the saved values, so a second save in a row starts from them.
void frmPianoDeiConti::SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &)
{
    Conto conto;
    conto.id = IDRecord;
    conto.sigla = aDati[DatoCodice].Valore().toString();
    conto.descrizione = aDati[DatoDescrizione].Valore().toString();
    conto.contoContabilita = aDati[DatoContabilita].Valore().toString();
    // A refusal goes to the frame: nothing stored, the card stays as typed.
    conto.id = Archivio().Salva(conto, m_letto);
    IDRecord = conto.id;
    m_letto = conto;
    txtCodice->setEnabled(false);
}

void frmPianoDeiConti::SchedaElimina(DatiScheda &, qint32 IDRecord, bool &Annulla)
{
    // The empty second argument means that no obstacle is looked for beforehand, unlike in
    // frmPrestazioni, which passes a check there. The deletion is handed over as a function to be
    // run by EliminaConDomanda.
    EliminaConDomanda(
        QStringLiteral("Confermi l'eliminazione del conto"), {}, [this, IDRecord] { Archivio().Elimina(IDRecord); },
        Annulla);
}
