/*
 * Shows stored collections in a list and a card, and lets the user change them, delete them or
 * send a notice by e-mail. The frame drives it through the Scheda handlers: SchedaCarica fills the
 * card and sets IDFattura, SchedaValidate recomputes the balance and warns of an excess,
 * SchedaConferma saves. CalcolaSaldoDocumento works from IDFattura and the text of txtImporto, so
 * both must be in place before it is called. The side pane is rebuilt by AggiornaPannelloIncassi,
 * which lRicercaAttiva suspends and lElencoVisibile shapes. Handlers that refuse an action do so
 * by setting their cancel flag.
 */
#include "collections/frmIncassi.h"

#include "collections/CalcoloSaldaconto.h"
#include "collections/CampiIncassi.h"
#include "collections/EMailIncasso.h"
#include "collections/PresentazioneIncassi.h"
#include "common/DateItaliane.h"
#include "common/Errore.h"
#include "common/Orologio.h"
#include "common/ValoriSessione.h"
#include "common/frmAttesa.h"
#include "common/tqComandi.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "database/mDittaInLinea.h"
#include "framework/DefinizioneDato.h"
#include "framework/tqExplorerBar.h"
#include "invoicing/InvioEMailDocumento.h"
#include "invoicing/ServiziFatturazione.h"
#include "services/CampiPrestazioni.h"
#include "shell/ServiziShell.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

namespace tg = tqGestioneTabelle;

const QString frmIncassi::Didascalia = QStringLiteral("Incassi");
// Key of the session value that holds the pane's HTML. Writing it does not redraw anything by
// itself, so the methods that change it while the window is in use call RisolviMacro afterwards.
const QString frmIncassi::ChiaveHtml = QStringLiteral("HtmlIncassi");

namespace {

constexpr int Larghezza = 9000;
constexpr int Altezza = 6000;

// These positions identify the fields everywhere in the window: in the definitions below, in aDati
// and in the nControllo that SchedaValidate compares with DatoImporto. NumeroDati must stay last,
// as it gives the frame the number of fields.
enum : quint8 { DatoData = 0, DatoTipo, DatoNote, DatoConto, DatoImporto, DatoPartita, NumeroDati };

// Captions: 0 the document's collections, 1 the customer, 2 the document, 3
// to 7 the fields' captions, 8 the collections' heading, 9 the balance, 10
// the account's description.
enum : int { EtcIncassi = 0, EtcCliente = 1, EtcDocumento = 2, EtcSaldo = 9, EtcDescrizioneConto = 10 };

const QString FormatoImporto = QStringLiteral("#,##0.00");

const DefinizioneDato Definizioni[] = {
    CampiIncassi::Data(DatoData),   CampiIncassi::Tipo(DatoTipo),       CampiIncassi::Note(DatoNote),
    CampiIncassi::Conto(DatoConto), CampiIncassi::Importo(DatoImporto), CampiIncassi::Partita(DatoPartita),
};

} // namespace

frmIncassi::frmIncassi(QWidget *parent)
    : FinestraRecord({.nome = QStringLiteral("frmIncassi"),
                      .didascalia = Didascalia,
                      .larghezza = Larghezza,
                      .altezza = Altezza,
                      .numeroDati = NumeroDati},
                     parent)
{
    // Keeps the pane in step with the list: as the current row moves, the summary is built again
    // for the new record.
    SeguiElenco([this] { AggiornaPannelloIncassi(); });

    auto *corInput0 = new QGroupBox(this);
    corInput0->setObjectName(QStringLiteral("corInput0"));
    auto *g = new QGridLayout(corInput0);
    g->addWidget(Etichetta(corInput0, EtcCliente, QStringLiteral("Cliente")), 0, 0, 1, 3);
    g->addWidget(Etichetta(corInput0, EtcDocumento, QStringLiteral("Fattura")), 1, 0, 1, 3);
    g->addWidget(Etichetta(corInput0, 8, QStringLiteral("Incassi:")), 2, 0);
    QLabel *incassi = Etichetta(corInput0, EtcIncassi, QStringLiteral("Importi già incassati"));
    incassi->setWordWrap(true);
    incassi->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    g->addWidget(incassi, 3, 0, 1, 3);

    txtData = new QLineEdit(corInput0);
    txtData->setObjectName(QStringLiteral("txtData"));
    cmbTipo = new QComboBox(corInput0);
    cmbTipo->setObjectName(QStringLiteral("cmbTipo"));
    txtNote = new QLineEdit(corInput0);
    txtNote->setObjectName(QStringLiteral("txtNote"));
    txtConto = new QLineEdit(corInput0);
    txtConto->setObjectName(QStringLiteral("txtConto"));
    txtImporto = new QLineEdit(corInput0);
    txtImporto->setObjectName(QStringLiteral("txtImporto"));
    txtImporto->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    chkPartita = new QCheckBox(QStringLiteral("Partita chiusa"), corInput0);
    chkPartita->setObjectName(QStringLiteral("chkPartita"));

    g->addWidget(Etichetta(corInput0, 3, QStringLiteral("Data incasso")), 4, 0);
    g->addWidget(txtData, 4, 1);
    g->addWidget(Etichetta(corInput0, 4, QStringLiteral("Tipo incasso")), 5, 0);
    g->addWidget(cmbTipo, 5, 1);
    g->addWidget(Etichetta(corInput0, 5, QStringLiteral("Note")), 6, 0);
    g->addWidget(txtNote, 6, 1, 1, 2);
    g->addWidget(Etichetta(corInput0, 6, QStringLiteral("Conto incasso")), 7, 0);
    g->addWidget(txtConto, 7, 1);
    g->addWidget(Etichetta(corInput0, EtcDescrizioneConto), 7, 2);
    g->addWidget(Etichetta(corInput0, 7, QStringLiteral("Importo")), 8, 0);
    g->addWidget(txtImporto, 8, 1);
    g->addWidget(chkPartita, 9, 1);
    g->addWidget(Etichetta(corInput0, EtcSaldo, QStringLiteral("Saldo")), 10, 0, 1, 3);
    g->setColumnStretch(2, 1);
    g->setRowStretch(11, 1);

    // The filter sees the focus arrive on these two controls: the note gets its proposed text, the
    // list gets its pane refreshed.
    txtNote->installEventFilter(this);
    dbgElenco->installEventFilter(this);

    // The window's start: no pane yet.
    mDittaInLinea::ValoreSessione(ChiaveHtml, QString());

    // The frame is created last, once the controls, labels and filters are in place. Methods that
    // may run without one test Frame() for null first.
    CreaFrame();
}

frmIncassi::~frmIncassi() = default;

// A new archive object is made at each call over the shared connection of the company database, so
// nothing read earlier is kept in it.
ArchivioRegistroIncassi frmIncassi::Archivio() const
{
    return ArchivioRegistroIncassi(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda));
}

// ---- Frame events ------------------------------------------------------------------

void frmIncassi::InizializzaForm(QString &cDatabase, quint8 &nInput)
{
    FinestraRecord::InizializzaForm(cDatabase, nInput);
    // A flag left true would keep AggiornaPannelloIncassi returning at once, and the pane would
    // stay empty.
    lRicercaAttiva = false;
}

void frmIncassi::InizializzaInput(DatiScheda &aDati)
{
    ApplicaDefinizioni(aDati, this, Definizioni);
    aDati[DatoData].OpzioneData(0);
    CampiPrestazioni::DecodificaConto(aDati[DatoConto], etcLabel[EtcDescrizioneConto]);
    // Emptied first, so that a second initialisation does not add the entries twice.
    cmbTipo->clear();
    // Just the first five texts are offered, positions 0 to 4, and the position is the type code
    // that gets saved. A stored code of 5 or more has no entry here; SchedaCarica and
    // SchedaConferma deal with it through m_tipoLetto.
    cmbTipo->addItems(ArchivioIncassi::TestiInput().mid(0, 5));
}

// Entering the search field blanks the pane and suspends its updates. CampoRicercaLostFocus
// resumes them and rebuilds it for the record then current.
void frmIncassi::CampoRicercaFocus()
{
    lRicercaAttiva = true;
    mDittaInLinea::ValoreSessione(ChiaveHtml, QString());
    if (Frame())
        Frame()->RisolviMacro();
}

void frmIncassi::CampoRicercaLostFocus()
{
    // Cleared before the call below, which returns without doing anything while the flag is set.
    lRicercaAttiva = false;
    AggiornaPannelloIncassi();
}

void frmIncassi::MenuComando(qint32 &nTipo, QString &cComando, quint8 &, bool &AnnullaComando)
{
    // Other commands pass through with their arguments untouched.
    if (nTipo == tqFrame::Comando::Form && cComando == QLatin1String("InviaEMail"))
        InviaEMail(AnnullaComando);
}

void frmIncassi::SchedaAggiungi(bool &Annulla)
{
    // A new collection is taken by the quick collection window; this one goes.
    Annulla = true;
    tqComandi::EseguiComando(QStringLiteral("IncassoBollettini"));
    // The close is queued because the frame is still inside this handler; it takes place when
    // control is back in the event loop, after the frame has seen Annulla.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

// Fills the card from a fresh read of the record. The order counts: the amount and IDFattura have
// to be set before the balance is worked out, and the limits depend on the document's amount which
// that calculation stores.
void frmIncassi::SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &, quint8 &)
{
    const std::optional<SchedaRegistroIncasso> s = Archivio().Leggi(IDRecord);
    // The row may have gone since the list was read; the exception stops the load before any field
    // is changed.
    if (!s)
        throw Errore(ArchivioIncassi::Rifiutata, ArchivioIncassi::MessaggioIncassoInesistente,
                     QStringLiteral("frmIncassi"));
    const Incasso &i = s->incasso;
    aDati[DatoData].Valore(DateItaliane::FormatoData(i.dataIncasso));
    // Remembers the stored code in case the box cannot show it. A stored 7 in a box of five
    // entries selects nothing (-1), and SchedaConferma then writes 7 back instead of losing it.
    m_tipoLetto = i.tipoIncasso;
    cmbTipo->setCurrentIndex(i.tipoIncasso < cmbTipo->count() ? i.tipoIncasso : -1);
    aDati[DatoNote].Valore(i.note);
    aDati[DatoConto].Valore(i.contoIncasso);
    aDati[DatoImporto].Valore(i.importo.formatta(FormatoImporto));
    chkPartita->setChecked(s->documento.partitaChiusa);
    IDFattura = i.idFatturaEmessa;

    const DocumentoIncassi &d = s->documento;
    etcLabel[EtcCliente]->setText(QStringLiteral("Cliente: ") + QString::number(d.codRubrica) + QStringLiteral(" - ") +
                                  s->ragioneSociale);
    etcLabel[EtcDocumento]->setText(QStringLiteral("Documento n. ") + QString::number(d.numeroDocumento) +
                                    QStringLiteral(" del ") + DateItaliane::FormatoData(d.dataDocumento) +
                                    QStringLiteral(" di Euro ") + d.ImportoFirmato().formatta(FormatoImporto));
    QString righe;
    // One line for each collection of the document, in the order the archive gives them.
    for (const Incasso &r : s->incassiDocumento)
        righe += DateItaliane::FormatoData(r.dataIncasso) + QStringLiteral(" - ") + r.note +
                 QStringLiteral(" di Euro ") + r.importo.formatta(FormatoImporto) + QLatin1Char('\n');
    etcLabel[EtcIncassi]->setText(righe);

    CalcolaSaldoDocumento(false);
    MostraSaldo();

    // An invoice's collection is positive, a credit note's negative; a
    // document of 0 leaves the limits as they were.
    if (nImportoDocumento != Currency())
        CampiIncassi::ImpostaLimiti(aDati[DatoImporto],
                                    CalcoloSaldaconto::LimitiIncasso(nImportoDocumento, CampiIncassi::ImportoMassimo));
}

// Called for a single control or for the whole card. Leaving the amount only refreshes the balance
// shown; the question about an excess is asked once, when the whole card is checked.
void frmIncassi::SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo)
{
    if (nControllo == DatoImporto) {
        CalcolaSaldoDocumento(false);
        MostraSaldo();
    } else if (nControllo == tqFrame::TuttaLaScheda) {
        // Worked out again here, since m_importoEccedente holds the result of the last calculation
        // and the amount may have changed after it.
        CalcolaSaldoDocumento(false);
        if (m_importoEccedente) {
            const Currency importo = Currency::daTesto(aDati[DatoImporto].Valore().toString()).value_or(Currency());
            // An excess is a warning and not a bar: Yes lets the save go on. The default button is
            // the second, No, so a hasty Enter goes back to the amount.
            if (tqSistema::Messaggio(PresentazioneIncassi::DomandaImportoEccedente(importo),
                                     tqSistema::vbYesNo | tqSistema::vbQuestion | tqSistema::vbDefaultButton2,
                                     QStringLiteral("Avvertenza")) != tqSistema::vbYes) {
                txtImporto->setFocus(Qt::OtherFocusReason);
                Annulla = true;
            }
        }
    }
}

void frmIncassi::SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &)
{
    Incasso i;
    i.id = IDRecord;
    // The card does not let the user change the document, so the collection stays with the one
    // found by SchedaCarica.
    i.idFatturaEmessa = IDFattura;
    i.dataIncasso = DateItaliane::LeggiData(aDati[DatoData].Valore().toString());
    // A choice made in the box wins; with nothing selected the code read from the record is kept.
    i.tipoIncasso = cmbTipo->currentIndex() >= 0 ? quint8(cmbTipo->currentIndex()) : m_tipoLetto;
    i.note = aDati[DatoNote].Valore().toString();
    i.contoIncasso = aDati[DatoConto].Valore().toString().trimmed();
    i.importo = Currency::daTesto(aDati[DatoImporto].Valore().toString()).value_or(Currency());
    // The box decides the item, whatever the balance. A failure is told by
    // the frame, which keeps the card as typed.
    Archivio().Salva(i, chkPartita->isChecked(), Orologio::Adesso());
}

void frmIncassi::SchedaElimina(DatiScheda &, qint32 IDRecord, bool &Annulla)
{
    // Cancelled until proven otherwise: a No, or an exception on the way, leaves the flag true. It
    // turns false only after the delete has gone through.
    Annulla = true;
    const std::optional<SchedaRegistroIncasso> s = Archivio().Leggi(IDRecord);
    if (!s)
        throw Errore(ArchivioIncassi::Rifiutata, ArchivioIncassi::MessaggioIncassoInesistente,
                     QStringLiteral("frmIncassi"));
    // Taken from the record just read and not from the card, which may have been showing another
    // document, so that the calculation below concerns the right one.
    IDFattura = s->incasso.idFatturaEmessa;
    if (tqSistema::Messaggio(PresentazioneIncassi::DomandaEliminazioneRegistro(s->incasso.note, s->incasso.importo),
                             tqSistema::vbYesNo | tqSistema::vbQuestion | tqSistema::vbDefaultButton2,
                             windowTitle()) != tqSistema::vbYes)
        return;
    // The item's state is written with the delete; a failure is told by the
    // frame and the row stays.
    Archivio().Elimina(IDRecord);
    // The typed amount is left out because its collection no longer exists; the figures then
    // describe the document without it.
    CalcolaSaldoDocumento(true);
    Annulla = false;
}

void frmIncassi::SchedaVisualizza(DatiScheda &, qint32 nTipo, quint8)
{
    // Set before the pane is refreshed, because the e-mail link is added only while the list is in
    // view.
    lElencoVisibile = nTipo == tqFrame::Vista::Elenco;
    CollegaElenco();
    AggiornaPannelloIncassi();
}

void frmIncassi::RefreshBrowse(qint32, QString, bool, bool)
{
    CollegaElenco();
}

// ---- Control events -----------------------------------------------------------------

bool frmIncassi::eventFilter(QObject *oggetto, QEvent *evento)
{
    // Both reactions may read the database and so can fail. They run inside Protetto because Qt
    // does not support exceptions leaving an event handler.
    if (evento->type() == QEvent::FocusIn) {
        if (oggetto == txtNote)
            (void)Protetto(this, [this] { NotaPredefinita(); });
        else if (oggetto == dbgElenco)
            (void)Protetto(this, [this] { AggiornaPannelloIncassi(); });
    }
    // The event is passed on in every case, so the control still receives its focus as usual.
    return FinestraRecord::eventFilter(oggetto, evento);
}

// ---- Members ---------------------------------------------------------------------

void frmIncassi::CalcolaSaldoDocumento(bool lEscludiImporto)
{
    ArchivioIncassi incassi(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda));
    const std::optional<DocumentoIncassi> d = incassi.Documento(IDFattura);
    // A document that is not found counts as 0, and SchedaCarica then leaves the amount's limits
    // alone.
    nImportoDocumento = d ? d->ImportoFirmato() : Currency();
    // The collection in the card never counts as stored: its typed amount does.
    const qint32 corrente = Frame() ? Frame()->IDRecord() : 0;
    // With lEscludiImporto, or with a text that cannot be read, the card adds nothing to the sum.
    const Currency digitato = lEscludiImporto ? Currency() : Currency::daTesto(txtImporto->text()).value_or(Currency());
    // The id of the current record is passed so that its stored amount is left out. Otherwise
    // changing a collection from 50.00 to 60.00 would count both.
    const CalcoloSaldaconto::SaldoDocumento s =
        CalcoloSaldaconto::Saldo(nImportoDocumento, incassi.Incassi(IDFattura), corrente, digitato);
    nAltriIncassi = s.incassato;
    // s.saldo is what is open before the card's own amount. For a document of 100.00 with another
    // collection of 30.00 and 50.00 typed, s.saldo is 70.00 and nSaldo 20.00.
    nSaldo = s.saldo - digitato;
    m_importoEccedente = s.eccedente;
}

void frmIncassi::MostraSaldo()
{
    QLabel *saldo = etcLabel[EtcSaldo];
    saldo->setText(QStringLiteral("Saldo: Euro ") + nSaldo.formatta(FormatoImporto));
    // Black means settled exactly. Red marks any difference, whether something is still open or
    // too much was collected.
    saldo->setStyleSheet(nSaldo == Currency() ? QStringLiteral("color: #000000;") : QStringLiteral("color: #FF0000;"));
}

// Proposes a note on entering the field, but never over an existing text, and only when a document
// is known. The text depends on the type selected at that moment; once it is there, a later change
// of type does not alter it.
void frmIncassi::NotaPredefinita()
{
    if (!txtNote->text().isEmpty() || IDFattura == 0)
        return;
    const std::optional<DocumentoIncassi> d =
        ArchivioIncassi(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda)).Documento(IDFattura);
    if (d)
        txtNote->setText(ArchivioIncassi::NotaPredefinita(*d, cmbTipo->currentIndex()));
}

void frmIncassi::AggiornaPannelloIncassi()
{
    // While a search is typed the list moves without the pane following it.
    if (lRicercaAttiva || !Frame())
        return;
    const qint32 id = Frame()->IDRecord();
    QString html;
    // The summary is built from columns 1 and 2 of the list's current row, without reading the
    // record again.
    if (id != 0)
        html = PresentazioneIncassi::HtmlRiepilogo(TestoElenco(Frame(), 1), TestoElenco(Frame(), 2));
    // The link is appended to the summary. With no current record an empty address is passed and
    // the archive is not asked.
    if (lElencoVisibile)
        html += PresentazioneIncassi::HtmlCollegamento(id != 0 ? Archivio().EMailCliente(id) : QString());
    // The value must be stored first: RisolviMacro is what makes the frame take it up.
    mDittaInLinea::ValoreSessione(ChiaveHtml, html);
    Frame()->RisolviMacro();
}

void frmIncassi::InviaEMail(bool &AnnullaComando)
{
    // The command counts as cancelled from the start; only a message reported as sent, at the very
    // end, clears this.
    AnnullaComando = true;
    // The service may not be installed, so it is tested before being called. If it is there and
    // answers true, the sending stops here.
    if (const auto &verifica = MainModulo::Servizi().VerificaLibreriaStampa; verifica && verifica(false))
        return;
    if (!lElencoVisibile) {
        tqSistema::Messaggio(EMailIncasso::MessaggioContesto, tqSistema::vbExclamation,
                             EMailIncasso::TitoloAvvertimento);
        return;
    }
    const qint32 id = Frame()->IDRecord();
    std::optional<EMailIncasso::Dati> d;
    // Without a current record nothing is read, d stays empty and the message for no collection is
    // given below.
    if (id != 0) {
        frmAttesa::Istanza()->Msg(EMailIncasso::MessaggioAttesa, false, 2);
        try {
            d = EMailIncasso::Leggi(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda), id);
        } catch (...) {
            // The waiting window has to go on the failing path too, or it would stay on screen
            // while the error is told. The exception then carries on to the caller.
            frmAttesa::Scarica();
            throw;
        }
        frmAttesa::Scarica();
    }
    if (!d) {
        tqSistema::Messaggio(EMailIncasso::MessaggioNessunIncasso, tqSistema::vbCritical, windowTitle());
        return;
    }
    // Checked before the question, which shows the address to the user.
    if (d->indirizzo.isEmpty()) {
        tqSistema::Messaggio(EMailIncasso::MessaggioSenzaIndirizzo, tqSistema::vbExclamation,
                             EMailIncasso::TitoloAvvertimento);
        return;
    }
    if (tqSistema::Messaggio(EMailIncasso::Domanda(d->indirizzo), tqSistema::vbYesNo | tqSistema::vbQuestion,
                             windowTitle()) != tqSistema::vbYes)
        return;
    ServiziFatturazione::MessaggioEMail m;
    m.cEmailDestinatario = d->indirizzo;
    m.cEmailOggetto = EMailIncasso::Oggetto(*d);
    m.cEmailMessaggio = EMailIncasso::Corpo(*d);
    m.lConfermaInvio = true;
    m.proprietario = this;
    // A message not sent is told with its reason.
    const PostaElettronica::Esito esito = ServiziFatturazione::Attivi().EMail(m);
    // The reason and the outcome are tested apart: a failure that comes with no text shows no
    // message, yet still leaves the command cancelled.
    if (const QString motivo = InvioEMailDocumento::MessaggioEsito(esito); !motivo.isEmpty())
        tqSistema::Messaggio(motivo, tqSistema::vbExclamation, windowTitle());
    if (!esito.Riuscito())
        return;
    AnnullaComando = false;
}
