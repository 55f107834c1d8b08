/*
 * Edits one programme on a first card and shows its subscribers in a grid on a second. A record
 * comes in through SchedaCarica, which passes it to Mostra, and goes out through SchedaConferma,
 * which rebuilds it from the fields and hands it to the archive. m_letto ties the two together: it
 * holds the programme as last read or saved, and Salva receives it beside the new values, so every
 * path that changes the record shown must update it. The code can be typed only on a new card,
 * since loading or saving locks it.
 */
#include "services/frmTabellaProgrammi.h"

#include "common/tqGestioneTabelle.h"
#include "database/mDittaInLinea.h"
#include "framework/DefinizioneDato.h"
#include "framework/DirettiveCampo.h"
#include "services/CampiPrestazioni.h"
#include "services/GrigliaAbbonati.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace tg = tqGestioneTabelle;

namespace {

// Positions of the fields in aDati, matched by .n in Definizioni. NumeroDati stays last, so that
// it gives the count of 6 passed to FinestraRecord.
enum : quint8 {
    DatoSigla = 0,
    DatoDescrizione,
    DatoRigaInFattura,
    DatoAvviamento,
    DatoContratto,
    DatoCodice,
    NumeroDati
};

// Limits and input rules by field; the controllo strings repeat the object names set in the
// constructor. The tick chkContratto has its row here, but the methods below read and set it on
// the widget and not through aDati.
const DefinizioneDato Definizioni[] = {
    {.n = DatoSigla,
     .controllo = "txtSigla",
     .etichetta = "Sigla",
     .lunghezza = CampiPrestazioni::LunghezzaSigla,
     .obbligatorio = true,
     .maiuscolo = true,
     .senzaSpazi = true,
     .controllaAllUscita = true},
    {.n = DatoDescrizione,
     .controllo = "txtDescrizione",
     .etichetta = "Descrizione",
     .lunghezza = 50,
     .controllaAllUscita = true},
    {.n = DatoRigaInFattura, .controllo = "txtRigaInFattura", .etichetta = "Descrizione in fattura"},
    {.n = DatoAvviamento,
     .controllo = "txtAvviamento",
     .etichetta = "Avviamento",
     .tipoInput = cDato::InputDecimale,
     .lunghezza = 10,
     .massimo = 9999999},
    {.n = DatoContratto, .controllo = "chkContratto", .etichetta = "Contratto agente"},
    {.n = DatoCodice, .controllo = "txtCodice", .etichetta = "Codice programma", .lunghezza = 30},
};

QLabel *etichetta(QWidget *scheda, const QString &testo)
{
    return FinestraRecord::NuovaEtichetta(scheda, -1, testo);
}

} // namespace

frmTabellaProgrammi::frmTabellaProgrammi(QWidget *parent)
    : FinestraRecord({.nome = QStringLiteral("frmTabellaProgrammi"),
                      .didascalia = QStringLiteral("Programmi"),
                      .larghezza = 10800,
                      .altezza = 7200,
                      .numeroDati = NumeroDati},
                     parent)
{
    // Input card 0: the programme.
    auto *corInput0 = new QGroupBox(this);
    corInput0->setObjectName(QStringLiteral("corInput0"));
    auto *g0 = new QGridLayout(corInput0);
    txtSigla = new QLineEdit(corInput0);
    txtSigla->setObjectName(QStringLiteral("txtSigla"));
    // The field the frame gives the focus to.
    txtSigla->setProperty("Tag", QStringLiteral("*"));
    txtDescrizione = new QLineEdit(corInput0);
    txtDescrizione->setObjectName(QStringLiteral("txtDescrizione"));
    txtRigaInFattura = new QPlainTextEdit(corInput0);
    txtRigaInFattura->setObjectName(QStringLiteral("txtRigaInFattura"));
    // Tab moves to the next field instead of entering a tab character in the invoice text.
    txtRigaInFattura->setTabChangesFocus(true);
    txtRigaInFattura->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtAvviamento = new QLineEdit(corInput0);
    txtAvviamento->setObjectName(QStringLiteral("txtAvviamento"));
    txtAvviamento->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Kept in a member, unlike the other captions, because txtAvviamento_Change alters its font
    // together with the amount's.
    etcAvviamento = etichetta(corInput0, QStringLiteral("Importo Avviamento"));
    etcAvviamento->setObjectName(QStringLiteral("etcAvviamento"));
    chkContratto = new QCheckBox(QStringLiteral("Contratto agente"), corInput0);
    chkContratto->setObjectName(QStringLiteral("chkContratto"));
    txtCodice = new QLineEdit(corInput0);
    txtCodice->setObjectName(QStringLiteral("txtCodice"));

    g0->addWidget(etichetta(corInput0, QStringLiteral("Sigla programma")), 0, 0);
    g0->addWidget(txtSigla, 0, 1);
    g0->addWidget(etichetta(corInput0, QStringLiteral("Descrizione")), 1, 0);
    g0->addWidget(txtDescrizione, 1, 1, 1, 3);
    g0->addWidget(etichetta(corInput0, QStringLiteral("Descrizione in fattura")), 2, 0, Qt::AlignTop);
    g0->addWidget(txtRigaInFattura, 2, 1, 1, 3);
    g0->addWidget(etcAvviamento, 3, 0);
    g0->addWidget(txtAvviamento, 3, 1);
    g0->addWidget(chkContratto, 3, 2);
    g0->addWidget(etichetta(corInput0, QStringLiteral("Codice programma")), 4, 0);
    g0->addWidget(txtCodice, 4, 1, 1, 2);
    g0->setColumnStretch(3, 1);
    g0->setRowStretch(2, 1);

    // Input card 1: the customers that subscribe to it.
    auto *corInput1 = new QGroupBox(this);
    corInput1->setObjectName(QStringLiteral("corInput1"));
    auto *g1 = new QGridLayout(corInput1);
    grdInput1 = new GrigliaAbbonati(AbbonatiProgramma::Vista::Programma, corInput1);
    // Passed as a function, so the grid gets the code that is in the box at the moment it asks,
    // including one typed on a card not yet saved.
    grdInput1->ImpostaCodice([this] { return txtSigla->text(); });
    g1->addWidget(grdInput1, 0, 0);

    // textChanged is emitted for text set by the program as well, so an amount loaded by Mostra
    // gets the same treatment as one typed.
    connect(txtAvviamento, &QLineEdit::textChanged, this, &frmTabellaProgrammi::txtAvviamento_Change);

    CreaFrame();
}

frmTabellaProgrammi::~frmTabellaProgrammi() = default;

// Builds a new archive on the shared connection of the company in line at each call; the window
// keeps none between calls.
ArchivioProgrammi frmTabellaProgrammi::Archivio() const
{
    return ArchivioProgrammi(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda));
}

void frmTabellaProgrammi::InizializzaInput(DatiScheda &aDati)
{
    ApplicaDefinizioni(aDati, this, Definizioni);
    aDati[DatoSigla].Direttiva(
        DirettiveCampo::CodiceEsistente(mDittaInLinea::ConnessioneAzienda, CampiPrestazioni::QueryCodicePrestazione()));
}

void frmTabellaProgrammi::SchedaAzzera(DatiScheda &, QString &)
{
    // Undoes the lock that SchedaCarica or SchedaConferma left on the code, as a new programme
    // needs one typed.
    txtSigla->setEnabled(true);
    chkContratto->setEnabled(true);
    chkContratto->setChecked(false);
    // Emptied so that the next Salva does not receive the programme shown before as the starting
    // values of a new one.
    m_letto = Programma();
    grdInput1->Svuota();
}

void frmTabellaProgrammi::SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &, quint8 &)
{
    txtSigla->setEnabled(false);
    // A read that fails leaves the card empty (the frame tells why).
    Mostra(aDati, Programma());
    // An id with no record gives an empty optional rather than a failure, and value_or turns it
    // into the same empty card.
    Mostra(aDati, Archivio().Leggi(IDRecord).value_or(Programma()));
}

// The one place that puts a programme on the card, with the record remembered and the fields, the
// tick and the grid changed together. An empty code marks an empty programme, for which the grid
// is cleared instead of loaded.
void frmTabellaProgrammi::Mostra(DatiScheda &aDati, const Programma &programma)
{
    m_letto = programma;
    aDati[DatoSigla].Valore(m_letto.sigla);
    aDati[DatoDescrizione].Valore(m_letto.descrizione);
    aDati[DatoRigaInFattura].Valore(m_letto.rigaInFattura);
    aDati[DatoCodice].Valore(m_letto.codiceProgramma);
    aDati[DatoAvviamento].Valore(QVariant::fromValue(m_letto.importo));
    chkContratto->setChecked(m_letto.contrattoAgente);
    if (m_letto.sigla.isEmpty())
        grdInput1->Svuota();
    else
        grdInput1->Carica(m_letto.sigla);
}

void frmTabellaProgrammi::SchedaValidate(DatiScheda &aDati, bool &, quint8 nControllo)
{
    // The invoice text starts as the description, selected: what the user
    // types next in it replaces the copy.
    if (nControllo == DatoDescrizione && aDati[DatoRigaInFattura].Valore().toString().isEmpty()) {
        // Reached only while the invoice text is empty, so a text typed or loaded earlier is never
        // overwritten by a later change of the description.
        aDati[DatoRigaInFattura].Valore(aDati[DatoDescrizione].Valore());
        txtRigaInFattura->selectAll();
    }
}

void frmTabellaProgrammi::SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &)
{
    Programma p;
    p.id = IDRecord;
    p.sigla = aDati[DatoSigla].Valore().toString();
    p.descrizione = aDati[DatoDescrizione].Valore().toString();
    p.rigaInFattura = aDati[DatoRigaInFattura].Valore().toString();
    p.codiceProgramma = aDati[DatoCodice].Valore().toString();
    // A text that cannot be read as an amount is saved as zero rather than refused.
    p.importo = Currency::daTesto(aDati[DatoAvviamento].Valore().toString()).value_or(Currency());
    p.contrattoAgente = chkContratto->isChecked();
    // A refusal goes to the frame: nothing stored, the card stays as typed.
    p.id = Archivio().Salva(p, m_letto);
    // Hands the id returned by Salva back to the frame. Together with the new m_letto and the
    // locked code, this leaves the card as if the record had just been loaded, so a second
    // confirmation starts from the values just saved.
    IDRecord = p.id;
    m_letto = p;
    txtSigla->setEnabled(false);
}

void frmTabellaProgrammi::SchedaElimina(DatiScheda &, qint32 IDRecord, bool &Annulla)
{
    // The first function returns the reason for a refusal, or an empty text when no subscriptions
    // are linked to the programme; the second does the deletion. Both capture the id by value, and
    // Annulla is passed on for the outcome.
    EliminaConDomanda(
        QStringLiteral("Confermi l'eliminazione del programma"),
        [this, IDRecord] {
            return Archivio().HaAbbonamenti(IDRecord) ? ArchivioProgrammi::MessaggioAbbonamentiCollegati : QString();
        },
        [this, IDRecord] { Archivio().Elimina(IDRecord); }, Annulla);
}

// Keeps the amount box from being empty and shows the amount and its caption in bold when it is
// not zero: "150" is bold, "0" is plain.
void frmTabellaProgrammi::txtAvviamento_Change()
{
    if (txtAvviamento->text().isEmpty()) {
        // Shows "0", which comes back here.
        txtAvviamento->setText(QStringLiteral("0"));
        // The nested call made by setText has already set the font for "0", so nothing is left to
        // do here.
        return;
    }
    // A text that does not yet read as an amount, as can happen halfway through typing, leaves the
    // font as it was.
    const std::optional<Currency> valore = Currency::daTesto(txtAvviamento->text());
    if (!valore)
        return;
    const bool grassetto = *valore != Currency();
    // The casts give the list a single element type, which C++ needs to deduce it from a line edit
    // and a label.
    for (QWidget *w : {static_cast<QWidget *>(txtAvviamento), static_cast<QWidget *>(etcAvviamento)}) {
        QFont f = w->font();
        f.setBold(grassetto);
        w->setFont(f);
    }
}
