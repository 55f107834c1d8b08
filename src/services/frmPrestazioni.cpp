/*
 * Maintains the catalogue of services: one card for the service, one for its subscribers and one
 * for printing the list. InizializzaInput binds the fields to their rules and lookups, Mostra
 * brings a Prestazione onto the card, and SchedaConferma collects it again and saves it. m_letta
 * holds the service as last read and serves both as the earlier state for a save and as the source
 * for what the card cannot show. Saving a service or picking one from the list also sets a session
 * value that marks the code as known.
 */
#include "services/frmPrestazioni.h"

#include "common/ValoriSessione.h"
#include "common/tqGestioneTabelle.h"
#include "database/mDittaInLinea.h"
#include "framework/ContestoStampa.h"
#include "framework/DefinizioneDato.h"
#include "framework/DirettiveCampo.h"
#include "services/CampiPrestazioni.h"
#include "services/GrigliaAbbonati.h"
#include "services/StampaElencoPrestazioni.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace tg = tqGestioneTabelle;

namespace {

// Descriptors.
enum : quint8 {
    // One series for all cards: the last three belong to the print card but are counted too, so
    // NumeroDati is 13. A new field goes before NumeroDati.
    DatoSigla = 0,
    DatoDescrizione,
    DatoRigaInFattura,
    DatoSiglaIva,
    DatoImportoSuggerito,
    DatoRichiestaQta,
    DatoRaggruppamento,
    DatoRicavo,
    DatoTipoAddebito,
    DatoImportoAvviamento,
    DatoIntervallo,
    DatoDa,
    DatoA,
    NumeroDati
};

// The description labels of the looked-up codes, and the amounts' captions.
enum : int {
    // Keys of etcLabel: the constructor creates a label under its number, and later code finds it
    // there. The plain captions use literal numbers, so a new entry must avoid those as well, such
    // as 0, 2, 3, 4, 77 and 78.
    EtcAvviamento = 1,
    EtcImportoSuggerito = 5,
    EtcRaggruppamento = 8,
    EtcSiglaIva = 20,
    EtcRicavo = 23,
    EtcDa = 75,
    EtcA = 76
};

// The amounts: up to 12 characters, two decimals, at most 99,999,999.
constexpr DefinizioneDato Importo{.tipoInput = cDato::InputDecimale, .lunghezza = 12, .massimo = 99999999};

// The codes of other tables (VAT code, grouping, account, service range) are
// set up by CampiPrestazioni.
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
    {.n = DatoSiglaIva,
     .controllo = "txtSiglaIva",
     .etichetta = "Sigla Iva",
     .obbligatorio = true,
     .controllaAllUscita = true},
    {.n = DatoImportoSuggerito,
     .controllo = "txtImportoSuggerito",
     .etichetta = "Importo Suggerito",
     .tipoInput = Importo.tipoInput,
     .lunghezza = Importo.lunghezza,
     .massimo = Importo.massimo},
    {.n = DatoRichiestaQta, .controllo = "chkRichiestaQta", .etichetta = "Richiesta Quantità"},
    {.n = DatoRaggruppamento,
     .controllo = "txtRaggruppamento",
     .etichetta = "Raggruppamento statistico",
     .controllaAllUscita = true},
    {.n = DatoRicavo,
     .controllo = "txtRicavo",
     .etichetta = "Codice ricavo in contabilità",
     .controllaAllUscita = true},
    // The row is the charge kind.
    {.n = DatoTipoAddebito, .controllo = "cmbTipoAddebito"},
    {.n = DatoImportoAvviamento,
     .controllo = "txtImportoAvviamento",
     .etichetta = "Importo Avviamento",
     .tipoInput = Importo.tipoInput,
     .lunghezza = Importo.lunghezza,
     .massimo = Importo.massimo},
    {.n = DatoIntervallo, .controllo = "chkPrestazioni", .etichetta = "Intervallo prestazioni"},
    {.n = DatoDa, .controllo = "txtDa", .etichetta = "Prestazione iniziale", .controllaAllUscita = true},
    {.n = DatoA, .controllo = "txtA", .controllaAllUscita = true},
};

} // namespace

// The position in this list is the value stored as tipoAddebito: 0 for a service, 1 for another
// charge. Reordering the texts would change the meaning of stored services; a new kind belongs at
// the end.
QStringList frmPrestazioni::TipiAddebito()
{
    return {QStringLiteral("Prestazione o servizio (assoggettato a Rit.Acconto e Cassa Previd.)"),
            QStringLiteral("Altro addebito (Rimborsi, etc.)")};
}

frmPrestazioni::frmPrestazioni(QWidget *parent)
    : FinestraRecord({.nome = QStringLiteral("frmPrestazioni"),
                      .didascalia = QStringLiteral("Prestazioni Predefinite"),
                      .larghezza = 11400,
                      .altezza = 7800,
                      .numeroDati = NumeroDati},
                     parent)
{
    // Input card 0: the service.
    auto *corInput0 = new QGroupBox(this);
    corInput0->setObjectName(QStringLiteral("corInput0"));
    auto *g0 = new QGridLayout(corInput0);
    // Makes a field of the service card. The name has to equal the one given as controllo in
    // Definizioni.
    const auto campo = [corInput0](const char *nome) {
        auto *c = new QLineEdit(corInput0);
        c->setObjectName(QString::fromLatin1(nome));
        return c;
    };
    txtSigla = campo("txtSigla");
    txtDescrizione = campo("txtDescrizione");
    txtRigaInFattura = new QPlainTextEdit(corInput0);
    txtRigaInFattura->setObjectName(QStringLiteral("txtRigaInFattura"));
    // Tab moves on to the next field instead of putting a tab character into the invoice text.
    txtRigaInFattura->setTabChangesFocus(true);
    txtRigaInFattura->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtImportoSuggerito = campo("txtImportoSuggerito");
    txtImportoSuggerito->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    chkRichiestaQta = new QCheckBox(QStringLiteral("Richiesta quantità"), corInput0);
    chkRichiestaQta->setObjectName(QStringLiteral("chkRichiestaQta"));
    txtSiglaIva = campo("txtSiglaIva");
    cmbTipoAddebito = new QComboBox(corInput0);
    cmbTipoAddebito->setObjectName(QStringLiteral("cmbTipoAddebito"));
    txtRaggruppamento = campo("txtRaggruppamento");
    txtRicavo = campo("txtRicavo");
    txtImportoAvviamento = campo("txtImportoAvviamento");
    txtImportoAvviamento->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto *linea = new QFrame(corInput0);
    linea->setFrameShape(QFrame::HLine);

    // The last widget of a row advances r, the ones before it only read it. The suggested amount,
    // for instance, has caption, field and check box all in row 3, and the box moves r on to 4. A
    // widget added at the end of a row must take over the increment.
    int r = 0;
    g0->addWidget(Etichetta(corInput0, 0, QStringLiteral("Sigla Prestazione")), r, 0);
    g0->addWidget(txtSigla, r++, 1);
    g0->addWidget(Etichetta(corInput0, 2, QStringLiteral("Descrizione per l'operatore")), r, 0);
    g0->addWidget(txtDescrizione, r++, 1, 1, 3);
    g0->addWidget(Etichetta(corInput0, 3, QStringLiteral("Descrizione suggerita in fattura")), r, 0, Qt::AlignTop);
    g0->addWidget(txtRigaInFattura, r++, 1, 1, 3);
    g0->addWidget(Etichetta(corInput0, EtcImportoSuggerito, QStringLiteral("Importo suggerito")), r, 0);
    g0->addWidget(txtImportoSuggerito, r, 1);
    g0->addWidget(chkRichiestaQta, r++, 2);
    g0->addWidget(Etichetta(corInput0, 4, QStringLiteral("Sigla Iva")), r, 0);
    g0->addWidget(txtSiglaIva, r, 1);
    g0->addWidget(Etichetta(corInput0, EtcSiglaIva), r++, 2, 1, 2);
    g0->addWidget(Etichetta(corInput0, 6, QStringLiteral("Tipo Addebito")), r, 0);
    g0->addWidget(cmbTipoAddebito, r++, 1, 1, 3);
    g0->addWidget(linea, r++, 0, 1, 4);
    g0->addWidget(Etichetta(corInput0, 7, QStringLiteral("Altre Informazioni (facoltative)")), r++, 0, 1, 4);
    g0->addWidget(Etichetta(corInput0, 9, QStringLiteral("Raggruppamento statistico")), r, 0);
    g0->addWidget(txtRaggruppamento, r, 1);
    g0->addWidget(Etichetta(corInput0, EtcRaggruppamento), r++, 2, 1, 2);
    g0->addWidget(Etichetta(corInput0, 10, QStringLiteral("Codice ricavo in contabilità")), r, 0);
    g0->addWidget(txtRicavo, r, 1);
    g0->addWidget(Etichetta(corInput0, EtcRicavo), r++, 2, 1, 2);
    g0->addWidget(Etichetta(corInput0, EtcAvviamento, QStringLiteral("Importo Avviamento")), r, 0);
    g0->addWidget(txtImportoAvviamento, r++, 1);
    g0->setColumnStretch(3, 1);
    // Row 2 is the invoice text, which takes the spare height. The number is fixed, so a row
    // inserted above it means changing it here.
    g0->setRowStretch(2, 1);

    // Input card 1: the subscribers.
    auto *corInput1 = new QGroupBox(this);
    corInput1->setObjectName(QStringLiteral("corInput1"));
    auto *g1 = new QGridLayout(corInput1);
    grdInput1 = new GrigliaAbbonati(AbbonatiProgramma::Vista::Prestazione, corInput1);
    // The grid gets a function and not a text, so whenever it asks it receives the code that is in
    // the field at that moment, even one just typed for a new service.
    grdInput1->ImpostaCodice([this] { return txtSigla->text(); });
    g1->addWidget(grdInput1, 0, 0);

    // Print card 0: every service, or a range of codes.
    auto *corStampa0 = new QGroupBox(this);
    corStampa0->setObjectName(QStringLiteral("corStampa0"));
    auto *gp = new QGridLayout(corStampa0);
    chkPrestazioni = new QCheckBox(QStringLiteral("Intervallo prestazioni da stampare"), corStampa0);
    chkPrestazioni->setObjectName(QStringLiteral("chkPrestazioni"));
    txtDa = new QLineEdit(corStampa0);
    txtDa->setObjectName(QStringLiteral("txtDa"));
    txtA = new QLineEdit(corStampa0);
    txtA->setObjectName(QStringLiteral("txtA"));
    gp->addWidget(chkPrestazioni, 0, 0, 1, 3);
    gp->addWidget(Etichetta(corStampa0, 77, QStringLiteral("da")), 1, 0);
    gp->addWidget(txtDa, 1, 1);
    gp->addWidget(Etichetta(corStampa0, EtcDa), 1, 2);
    gp->addWidget(Etichetta(corStampa0, 78, QStringLiteral("a")), 2, 0);
    gp->addWidget(txtA, 2, 1);
    gp->addWidget(Etichetta(corStampa0, EtcA), 2, 2);
    gp->setColumnStretch(2, 1);
    gp->setRowStretch(3, 1);
    connect(chkPrestazioni, &QCheckBox::toggled, this, &frmPrestazioni::chkPrestazioni_Click);
    // The box starts unticked and has sent no signal yet, so the range fields are disabled by hand
    // to match it.
    txtDa->setEnabled(false);
    txtA->setEnabled(false);

    // textChanged also reports texts set by the program, so the weight of the amount is right
    // after loading a service and not only after typing.
    connect(txtImportoSuggerito, &QLineEdit::textChanged, this,
            [this] { EnfasiImporto(txtImportoSuggerito, etcLabel[EtcImportoSuggerito]); });
    connect(txtImportoAvviamento, &QLineEdit::textChanged, this,
            [this] { EnfasiImporto(txtImportoAvviamento, etcLabel[EtcAvviamento]); });

    // Comes last, when the three cards and their fields exist.
    CreaFrame();
}

frmPrestazioni::~frmPrestazioni() = default;

// A new archive object for each operation, over the shared connection of the company database.
ArchivioPrestazioni frmPrestazioni::Archivio() const
{
    return ArchivioPrestazioni(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda));
}

// ---- Frame events ------------------------------------------------------------------

void frmPrestazioni::InizializzaInput(DatiScheda &aDati)
{
    const QString db = mDittaInLinea::ConnessioneAzienda;
    // The general definitions come first; the calls below then add what the fields holding codes
    // need, such as their lookup and the label for the description.
    ApplicaDefinizioni(aDati, this, Definizioni);

    aDati[DatoSigla].Direttiva(DirettiveCampo::CodiceEsistente(db, CampiPrestazioni::QueryCodicePrestazione()));
    // The description label is left to CampiPrestazioni here, whereas frmCambiaSiglaIva passes
    // false and fills its label itself.
    CampiPrestazioni::ImpostaSiglaIva(aDati[DatoSiglaIva], etcLabel[EtcSiglaIva]);

    CampiPrestazioni::ImpostaRaggruppamento(aDati[DatoRaggruppamento], etcLabel[EtcRaggruppamento]);
    CampiPrestazioni::ImpostaConto(aDati[DatoRicavo], etcLabel[EtcRicavo]);

    // Emptied first, so that running this again does not list the kinds twice. The index is also
    // kept as the data of each entry.
    cmbTipoAddebito->clear();
    const QStringList tipi = TipiAddebito();
    for (int i = 0; i < tipi.size(); ++i)
        cmbTipoAddebito->addItem(tipi.at(i), i);

    // The range printed: codes of services, from their plain lookup.
    CampiPrestazioni::ImpostaPrestazione(aDati[DatoDa], etcLabel[EtcDa],
                                         CampiPrestazioni::ElencoPrestazioni::PrestazioniF4);
    CampiPrestazioni::ImpostaPrestazione(aDati[DatoA], etcLabel[EtcA],
                                         CampiPrestazioni::ElencoPrestazioni::PrestazioniF4);
}

// Prepares a new service: its code can be typed, the kind is the first one and no subscribers are
// listed. The empty m_letta keeps values of the service shown before from reaching the next save.
void frmPrestazioni::SchedaAzzera(DatiScheda &, QString &)
{
    txtSigla->setEnabled(true);
    chkRichiestaQta->setChecked(false);
    cmbTipoAddebito->setCurrentIndex(0);
    m_letta = Prestazione();
    grdInput1->Svuota();
}

void frmPrestazioni::SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &, quint8 &)
{
    // The code of a stored service cannot be edited; only SchedaAzzera opens the field again.
    txtSigla->setEnabled(false);
    // A read that fails leaves the card empty (the frame tells why).
    Mostra(aDati, Prestazione());
    // A service that is not found is shown as an empty card too.
    Mostra(aDati, Archivio().Leggi(IDRecord).value_or(Prestazione()));
}

// Used with a service that was read and also with an empty one to clear the card. m_letta is set
// first and the fields are filled from it, so card and earlier state start out alike.
void frmPrestazioni::Mostra(DatiScheda &aDati, const Prestazione &prestazione)
{
    m_letta = prestazione;
    aDati[DatoSigla].Valore(m_letta.sigla);
    aDati[DatoDescrizione].Valore(m_letta.descrizione);
    aDati[DatoRigaInFattura].Valore(m_letta.rigaInFattura);
    aDati[DatoImportoSuggerito].Valore(QVariant::fromValue(m_letta.importo));
    aDati[DatoImportoAvviamento].Valore(QVariant::fromValue(m_letta.importoAvviamento));
    // Only the copy on the card is trimmed, here and for the VAT code; m_letta keeps the codes as
    // they were read.
    aDati[DatoRaggruppamento].Valore(m_letta.codRaggruppamento.trimmed());
    aDati[DatoSiglaIva].Valore(m_letta.codSiglaIva.trimmed());
    aDati[DatoRicavo].Valore(m_letta.codPianoDeiConti);
    chkRichiestaQta->setChecked(m_letta.richiestaQuantita);
    // A kind outside the list selects nothing. With two entries a stored 5 gives index -1, and
    // SchedaConferma then writes 5 back unless the user picks an entry.
    cmbTipoAddebito->setCurrentIndex(
        m_letta.tipoAddebito >= 0 && m_letta.tipoAddebito < cmbTipoAddebito->count() ? m_letta.tipoAddebito : -1);
    // Without a code there is no service whose subscribers could be read, so the grid is just
    // emptied.
    if (m_letta.sigla.isEmpty())
        grdInput1->Svuota();
    else
        grdInput1->Carica(m_letta.sigla);
}

void frmPrestazioni::SchedaValidate(DatiScheda &aDati, bool &, quint8 nControllo)
{
    // The invoice text starts as the operator's description, selected: what
    // the user types next in it replaces the copy.
    if (nControllo == DatoDescrizione && aDati[DatoRigaInFattura].Valore().toString().isEmpty()) {
        // Done only while the invoice text is empty: changing the description later does not touch
        // a text already there. Blanks count as text, since nothing is trimmed in the test.
        aDati[DatoRigaInFattura].Valore(aDati[DatoDescrizione].Valore());
        txtRigaInFattura->selectAll();
    }
}

void frmPrestazioni::SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &)
{
    // A text that does not read as an amount, an empty one included, becomes zero.
    const auto importo = [&aDati](quint8 n) {
        return Currency::daTesto(aDati[n].Valore().toString()).value_or(Currency());
    };
    // Everything is gathered in a separate object, so m_letta still holds the earlier values when
    // Salva gets both. The check box and the combo are read from the widgets, the other fields
    // through their descriptors.
    Prestazione p;
    p.id = IDRecord;
    p.sigla = aDati[DatoSigla].Valore().toString();
    p.descrizione = aDati[DatoDescrizione].Valore().toString();
    p.rigaInFattura = aDati[DatoRigaInFattura].Valore().toString();
    p.importo = importo(DatoImportoSuggerito);
    p.richiestaQuantita = chkRichiestaQta->isChecked();
    p.codRaggruppamento = aDati[DatoRaggruppamento].Valore().toString();
    p.codSiglaIva = aDati[DatoSiglaIva].Valore().toString();
    p.codPianoDeiConti = aDati[DatoRicavo].Valore().toString();
    // A kind the combo does not list stays as stored.
    p.tipoAddebito = cmbTipoAddebito->currentIndex() >= 0 ? cmbTipoAddebito->currentIndex() : m_letta.tipoAddebito;
    p.importoAvviamento = importo(DatoImportoAvviamento);
    // A refusal goes to the frame: nothing stored, the card stays as typed.
    const qint32 id = Archivio().Salva(p, m_letta);
    // From here on the service is stored. If Salva throws, the id, m_letta and the code field all
    // stay as they were.
    IDRecord = id;
    // Stored: what it was saved as, should reading it back fail.
    try {
        // Read back so that the next save starts from the values as the table holds them, which
        // need not be exactly those typed.
        m_letta = Archivio().Leggi(id).value_or(Prestazione());
    } catch (const std::exception &) {
        // The save has already succeeded, so a failed reading must not look like a refusal. The
        // typed values take the place of the stored ones; the id is set separately because p still
        // has the one from before the save.
        m_letta = p;
        m_letta.id = id;
    }
    txtSigla->setEnabled(false);
    // The code in the calling field is a known service.
    mDittaInLinea::ValoreSessione(QStringLiteral("PrestazioniF4"), true);
}

void frmPrestazioni::SchedaElimina(DatiScheda &, qint32 IDRecord, bool &Annulla)
{
    // Two functions are handed over. The first returns the reason that forbids the deletion, or an
    // empty text when there is none; the second deletes. Both hold their own copy of the id, so
    // they do not depend on the parameter staying alive.
    EliminaConDomanda(
        QStringLiteral("Confermi l'eliminazione della prestazione"),
        [this, IDRecord] {
            // A service that still has subscriptions is not to be deleted, and the message says
            // so.
            return Archivio().HaAbbonamenti(IDRecord) ? ArchivioPrestazioni::MessaggioAbbonamentiCollegati : QString();
        },
        [this, IDRecord] { Archivio().Elimina(IDRecord); }, Annulla);
}

void frmPrestazioni::ElencoSeleziona(bool &, QString &)
{
    // The code handed back is a known service.
    mDittaInLinea::ValoreSessione(QStringLiteral("PrestazioniF4"), true);
}

void frmPrestazioni::Stampa(quint8)
{
    // Opened as a lookup over another window, the window does not print.
    if (!ContestoStampa::StampaConsentita())
        return;
    // Disabled fields keep their text, so Da and A can be filled even when no range was chosen;
    // Attivo tells whether one was.
    IntervalloPrestazioni intervallo;
    intervallo.Attivo = chkPrestazioni->isChecked();
    intervallo.Da = txtDa->text().trimmed();
    intervallo.A = txtA->text().trimmed();
    StampaElencoPrestazioni(this, intervallo);
}

// ---- Control events -----------------------------------------------------------------

void frmPrestazioni::EnfasiImporto(QLineEdit *importo, QLabel *didascalia)
{
    // Bold type marks amounts other than zero, on the field and on its caption. Clearing the field
    // sets "0", which makes textChanged call this method again before setText returns.
    if (importo->text().isEmpty()) {
        // Shows "0", which comes back here.
        importo->setText(QStringLiteral("0"));
        // The inner call has already set the weight for "0", so nothing is left to do.
        return;
    }
    const std::optional<Currency> valore = Currency::daTesto(importo->text());
    // A text that does not read as a number keeps the weight it had.
    if (!valore)
        return;
    // Compared as a value and not as text, so the way a zero is written makes no difference: 0 is
    // plain, 12 is bold.
    const bool grassetto = *valore != Currency();
    // The casts give the list one common pointer type, without which it could not be deduced. The
    // font is copied, changed and set again, so family and size stay as they are.
    for (QWidget *w : {static_cast<QWidget *>(importo), static_cast<QWidget *>(didascalia)}) {
        QFont f = w->font();
        f.setBold(grassetto);
        w->setFont(f);
    }
}

void frmPrestazioni::chkPrestazioni_Click()
{
    const bool scelto = chkPrestazioni->isChecked();
    txtDa->setEnabled(scelto);
    txtA->setEnabled(scelto);
    // The cursor goes to the start of the range only when the box is ticked. The field has to be
    // enabled before this, as a disabled one does not take the focus.
    if (scelto)
        txtDa->setFocus(Qt::OtherFocusReason);
}
