/*
 * Drives the merge of one catalogue document with the selected customers. Loading a record copies
 * its file to a temporary working copy, and both the editor and the merge then use that copy, so
 * edits last until the next load. A click on the run link goes through eventFilter to Elabora,
 * which either builds one joined file and opens it or sends a mail per customer, depending on a
 * session value. The customers returned by the run then receive the message in their notes.
 * m_copiaPronta ties the steps together: it is true only after a successful copy, and editing and
 * merging both refuse to go on without it.
 */
#include "mail/frmElaboraDocumento.h"

#include "common/Orologio.h"
#include "common/Percorsi.h"
#include "common/ValoriSessione.h"
#include "common/tqComandi.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "common/tqVersioni.h"
#include "database/mDittaInLinea.h"
#include "framework/DefinizioneDato.h"
#include "framework/ElenchiRicerca.h"
#include "framework/tqExplorerBar.h"
#include "mail/ArchivioDocumentiStandard.h"
#include "mail/DialogoEMailUnione.h"
#include "mail/DocumentoElaborato.h"
#include "mail/NoteClienti.h"
#include "mail/SelezioneClienti.h"
#include "mail/mEditor.h"
#include "mail/mMacro.h"
#include "mail/mMacroEMail.h"
#include "shell/ServiziShell.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>

#include <new>

namespace tg = tqGestioneTabelle;
namespace de = DocumentoElaborato;

namespace {

// The two run texts below share one label: SchedaCarica picks between them according to
// ModalitaEmail.
const QString Didascalia = QStringLiteral("Elabora Documento");
const QString TestoStampa = QStringLiteral("Apri documento elaborato per visualizzarlo e/o stamparlo");
const QString TestoEmail = QStringLiteral("Invia E-Mail con Documento in Allegato");

// Positions in aDati. NumeroDati comes last and so equals 3, the count given to the base class and
// to nInput; a new datum must go before it.
enum : quint8 { DatoMessaggio = 0, DatoRegistra, DatoPagina, NumeroDati };

// The control names repeat the object names set in the constructor, so renaming a control means
// changing both places.
const DefinizioneDato Definizioni[] = {
    {.n = DatoMessaggio, .controllo = "txtMessaggio", .etichetta = "Messaggio"},
    {.n = DatoRegistra,
     .controllo = "chkRegistra",
     .etichetta = "Registra nelle note del cliente il seguente messaggio"},
    {.n = DatoPagina, .controllo = "chkPagina", .etichetta = "Elimina salto pagina"},
};

// The labels of the card, by their numbers.
enum : int { LblTitolo = 0, LblNote = 1, LblElenco = 2, LblEsegui = 4, LblAttesa = 5, LblDestinatari = 6 };

QString Cartella()
{
    return tg::Percorso(tg::PercorsoDocumenti);
}

// The company connection, which holds the customer selection and also serves the macros and the
// notes.
std::shared_ptr<tg::Connessione> Azienda()
{
    return tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda);
}

// Builds a new archive object at each call over the shared connection, so callers ask for the
// selection again instead of keeping an old answer.
SelezioneClienti::Archivio Selezione()
{
    return SelezioneClienti::Archivio(Azienda());
}

// Gives a label the look of a link and nothing more. The click itself is handled in eventFilter,
// so a new link also needs the filter installed and a branch there.
QLabel *Collegamento(QLabel *l)
{
    l->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline"));
    l->setCursor(Qt::PointingHandCursor);
    return l;
}

} // namespace

// Builds the card. The window flags ask for a title bar with a close button and leave out the
// minimise and maximise buttons.
frmElaboraDocumento::frmElaboraDocumento(QWidget *parent)
    : FinestraRecord({.nome = QStringLiteral("frmElaboraDocumento"),
                      .didascalia = Didascalia,
                      .larghezza = 9000,
                      .altezza = 6600,
                      .numeroDati = NumeroDati,
                      .elenco = true,
                      .flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint},
                     parent)
{
    auto *scheda = new QGroupBox(this);
    scheda->setObjectName(QStringLiteral("corInput0"));
    scheda->setWindowTitle(QStringLiteral("Documento in elaborazione"));
    auto *g = new QGridLayout(scheda);

    QLabel *titolo = Etichetta(scheda, LblTitolo);
    titolo->setAlignment(Qt::AlignCenter);
    // Title and notes come from the catalogue, so plain text keeps Qt from reading markup-like
    // characters in them as formatting.
    titolo->setTextFormat(Qt::PlainText);
    QFont grassetto = titolo->font();
    grassetto.setBold(true);
    titolo->setFont(grassetto);
    QLabel *note = Etichetta(scheda, LblNote);
    note->setTextFormat(Qt::PlainText);
    note->setWordWrap(true);
    QLabel *destinatari = Etichetta(scheda, LblDestinatari);
    destinatari->setTextFormat(Qt::PlainText);
    QLabel *elenco =
        Collegamento(Etichetta(scheda, LblElenco, QStringLiteral("Visualizza / Modifica Elenco Destinatari")));
    QLabel *esegui = Collegamento(Etichetta(scheda, LblEsegui, TestoStampa));
    QLabel *attesa = Etichetta(scheda, LblAttesa, QStringLiteral("Attendere, caricamento programma in corso..."));
    attesa->setAlignment(Qt::AlignCenter);
    attesa->setFont(grassetto);
    attesa->hide();

    txtMessaggio = new QPlainTextEdit(scheda);
    txtMessaggio->setObjectName(QStringLiteral("txtMessaggio"));
    txtMessaggio->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    chkRegistra = new QCheckBox(QStringLiteral("Registra il messaggio nelle note del cliente"), scheda);
    chkRegistra->setObjectName(QStringLiteral("chkRegistra"));
    chkPagina = new QCheckBox(QStringLiteral("Elimina salto pagina"), scheda);
    chkPagina->setObjectName(QStringLiteral("chkPagina"));

    g->addWidget(titolo, 0, 0, 1, 2);
    g->addWidget(note, 1, 0, 1, 2);
    g->addWidget(destinatari, 2, 0);
    g->addWidget(elenco, 2, 1, Qt::AlignRight);
    g->addWidget(chkRegistra, 3, 0, 1, 2);
    g->addWidget(txtMessaggio, 4, 0, 1, 2);
    g->addWidget(chkPagina, 5, 0, 1, 2);
    g->addWidget(esegui, 6, 0, 1, 2, Qt::AlignCenter);
    g->addWidget(attesa, 7, 0, 1, 2);
    // Row 4 holds the message editor, which takes the extra height when the window grows.
    g->setRowStretch(4, 1);

    // QLabel has no clicked signal, so the two links report their mouse events through this
    // window's filter.
    elenco->installEventFilter(this);
    esegui->installEventFilter(this);

    // Comes last because the overrides of this class use the labels, boxes and editor created
    // above.
    CreaFrame();
}

// Passes back the flag received from ApriCatalogoDocumenti in InizializzaForm; it is false if that
// step never ran.
frmElaboraDocumento::~frmElaboraDocumento()
{
    ElenchiRicerca::ChiudiCatalogoDocumenti(m_catalogoAperto);
}

// The extension is added here, while ModificaDocumento gives the editor the bare name and the
// folder separately. Both must keep pointing to the same file.
QString frmElaboraDocumento::FileTemporaneo()
{
    return tqVersioni::CartellaTemp() + de::Temporaneo + QStringLiteral(".rtf");
}

QString frmElaboraDocumento::FileElaborato()
{
    return tqVersioni::CartellaTemp() + de::Elaborato + QStringLiteral(".rtf");
}

// Points the frame at the catalogue database and opens the catalogue for this window. The e-mail
// flag is shared with frmEmailInterno, which sets it to true, so the window initialised last
// decides its value.
void frmElaboraDocumento::InizializzaForm(QString &cDatabase, quint8 &nInput)
{
    cDatabase = Cartella() + QStringLiteral("Catalogo");
    nInput = NumeroDati;
    m_catalogoAperto = ElenchiRicerca::ApriCatalogoDocumenti();
    ClientiSelezionatiOspite::ImpostaEmailInterno(false);
}

void frmElaboraDocumento::InizializzaInput(DatiScheda &aDati)
{
    ApplicaDefinizioni(aDati, this, Definizioni);
}

void frmElaboraDocumento::SchedaVisualizza(DatiScheda &, qint32 nTipo, quint8)
{
    if (nTipo == tqFrame::Vista::Elenco && Frame())
        Frame()->ButtonANNULLA()->setText(QStringLiteral("&Annulla"));
}

// Handles two form commands and leaves the rest to the frame. Setting AnnullaComando marks a
// command as dealt with here.
void frmElaboraDocumento::MenuComando(qint32 &nTipo, QString &cComando, quint8 &, bool &AnnullaComando)
{
    if (nTipo != tqFrame::Comando::Form)
        return;
    // Record id 0 means there is nothing to open. The close is queued so that it runs from the
    // event loop, after this handler has returned to its caller, and not in the middle of the
    // command.
    if (cComando == QLatin1String("Modifica") && Frame()->IDRecord() == 0) {
        AnnullaComando = true;
        tqSistema::Messaggio(QStringLiteral("Nessun documento presente!"), tqSistema::vbExclamation, windowTitle());
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    } else if (cComando == QLatin1String("ModificaDocumento")) {
        AnnullaComando = true;
        ModificaDocumento();
    }
}

// True only when the session value exists and converts to 1: a missing value, 0 or 2 all select
// print mode. It is read at each call and not stored.
bool frmElaboraDocumento::ModalitaEmail() const
{
    const QString chiave = QStringLiteral("ModalitaInvio");
    return mDittaInLinea::EsisteValoreSessione(chiave) && mDittaInLinea::ValoriSessione(chiave).toInt() == 1;
}

// Resets the card for the chosen record: texts, default message, recipient line, options and
// finally the working copy. Each early return below leaves m_copiaPronta false, so the editor and
// the merge stay blocked for this record.
void frmElaboraDocumento::SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &, quint8 &)
{
    // RegistraNote disables this box once the notes are written; enabling it here is what allows
    // one registration for each loaded document.
    chkRegistra->setEnabled(true);
    chkRegistra->setChecked(false);
    chkPagina->setChecked(false);

    SelezioneClienti::Archivio selezione = Selezione();
    const QList<qint32> clienti = selezione.ClientiSelezionati();
    const int n = int(clienti.size());
    const DocumentiStandard::Archivio catalogo(tg::ConnessioneCondivisa(QStringLiteral("dbDocumenti")), Cartella());
    const std::optional<DocumentiStandard::Documento> d = catalogo.Leggi(IDRecord);
    const QString titolo = d ? d->cTitolo : QString();
    etcLabel[LblTitolo]->setText(titolo);
    etcLabel[LblNote]->setText(d ? d->cNote : QString());
    // The proposed note is today's date, a fixed phrase and the title. For a document titled
    // Listino it ends with "Invio comunicazione: Listino", and the user can change it.
    aDati[DatoMessaggio].Valore(Orologio::Oggi().toString(u"dd/MM/yyyy") + QStringLiteral(" - Invio comunicazione: ") +
                                titolo);

    etcLabel[LblElenco]->setVisible(n > 1);
    // The count is written first and stays as the fallback. With exactly one customer the loop
    // below replaces it with the company name, if a row with that id is found.
    VisualizzaSelezionati(n);
    if (n == 1) {
        const QList<SelezioneClienti::Riga> righe = selezione.Righe();
        for (const SelezioneClienti::Riga &r : righe)
            if (r.nIDRubrica == clienti.first())
                etcLabel[LblDestinatari]->setText(r.cRagioneSociale);
    }
    // The page break option matters only between copies joined in one file. With 3 customers in
    // print mode it is shown; with 1 customer, or in e-mail mode, it is hidden and keeps the
    // unticked state set above.
    chkPagina->setVisible(n > 1 && !ModalitaEmail());
    etcLabel[LblEsegui]->setText(ModalitaEmail() ? TestoEmail : TestoStampa);

    // A fresh working copy; an earlier output goes.
    m_copiaPronta = false;
    // QFile::copy does not overwrite an existing file, so the old working copy must go before the
    // new one is made. Removing the old output also keeps a previous merge from passing for this
    // one.
    QFile::remove(FileTemporaneo());
    QFile::remove(FileElaborato());
    const QString originale = catalogo.Percorso(titolo);
    if (!d || !QFileInfo(originale).isFile()) {
        tqSistema::Messaggio(QStringLiteral("Il file del documento standard non esiste:\r\n") + originale,
                             tqSistema::vbExclamation, windowTitle());
        return;
    }
    if (!QFile::copy(originale, FileTemporaneo())) {
        tqSistema::Messaggio(QStringLiteral("Impossibile preparare la copia di lavoro del documento:\r\n") + originale,
                             tqSistema::vbExclamation, windowTitle());
        return;
    }
    m_copiaPronta = true;
}

// Confirming the card writes the notes for the current selection without a merge. After a run that
// already registered them the box is unticked, so RegistraNote returns at once and nothing is
// doubled.
void frmElaboraDocumento::SchedaConferma(DatiScheda &, qint32 &, bool &)
{
    RegistraNote(Selezione().ClientiSelezionati());
}

// Public override, so the count can also be refreshed from outside this class; the check covers a
// label that does not exist yet.
void frmElaboraDocumento::VisualizzaSelezionati(qint32 nClienti)
{
    if (QLabel *l = etcLabel[LblDestinatari])
        l->setText(QStringLiteral("Numero Clienti attualmemte selezionati: ") + QString::number(nClienti));
}

bool frmElaboraDocumento::eventFilter(QObject *o, QEvent *e)
{
    // Acts on the release of the left button. Returning true ends the handling of that event,
    // while everything else goes on to the base class.
    if (e->type() == QEvent::MouseButtonRelease && static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
        if (o == etcLabel[LblElenco]) {
            tqSistema::SenzaEccezioni([] { tqComandi::EseguiComando(QStringLiteral("ClientiSelezionati2")); });
            return true;
        }
        if (o == etcLabel[LblEsegui]) {
            tqSistema::SenzaEccezioni([this] { Elabora(); });
            return true;
        }
    }
    return FinestraRecord::eventFilter(o, e);
}

// Opens the working copy, not the catalogue original, so changes affect the next merge alone. The
// file is checked on disk as well, since the flag only tells that the copy once succeeded.
void frmElaboraDocumento::ModificaDocumento()
{
    if (!m_copiaPronta || !QFileInfo(FileTemporaneo()).isFile()) {
        tqSistema::Messaggio(QStringLiteral("Nessun documento selezionato!"), tqSistema::vbCritical, windowTitle());
        return;
    }
    etcLabel[LblAttesa]->show();
    // Lets the waiting label be painted before the editor start occupies this thread.
    QCoreApplication::processEvents();
    (void)mEditor::ApriEditor(de::Temporaneo, tqVersioni::CartellaTemp());
    etcLabel[LblAttesa]->hide();
}

// Wraps EseguiElaborazione with the waiting state, the error messages and the notes step.
// Exceptions derived from std::exception end here, so the labels are restored after a failure too.
void frmElaboraDocumento::Elabora()
{
    if (Selezione().Selezionati() == 0) {
        tqSistema::Messaggio(QStringLiteral("Nessun cliente selezionato!"), tqSistema::vbExclamation, windowTitle());
        return;
    }
    QLabel *esegui = etcLabel[LblEsegui];
    QLabel *attesa = etcLabel[LblAttesa];
    attesa->show();
    esegui->hide();
    QCoreApplication::processEvents();
    bool interrotta = false;
    QList<qint32> clienti;
    // bad_alloc derives from std::exception and must be caught first, or running out of memory
    // would give the generic file message instead of the one with the number of customers
    // processed.
    try {
        clienti = EseguiElaborazione(interrotta);
    } catch (const std::bad_alloc &) {
        interrotta = true;
        tqSistema::Messaggio(de::MessaggioTroppiClienti(mMacro::nClientiElaborati()), tqSistema::vbCritical,
                             windowTitle());
    } catch (const std::exception &) {
        interrotta = true;
        tqSistema::Messaggio(de::MessaggioErroreFile, tqSistema::vbCritical, windowTitle());
    }
    // Notes follow a run that was not interrupted. A refused question, missing markers or an
    // exception sets the flag, and the box then stays ticked for another attempt.
    if (!interrotta)
        RegistraNote(clienti);
    esegui->show();
    attesa->hide();
}

// Sets lInterrotta when the user declines or the document cannot be divided; other failures leave
// as exceptions for Elabora to report.
QList<qint32> frmElaboraDocumento::EseguiElaborazione(bool &lInterrotta)
{
    if (!m_copiaPronta)
        throw std::runtime_error("nessuna copia di lavoro");
    const QString documento = de::LeggiFile(FileTemporaneo());
    const auto connessione = Azienda();
    if (ModalitaEmail()) {
        // Puts the link back and hides the waiting text before the question, because from here on
        // the user answers dialogs.
        etcLabel[LblEsegui]->show();
        etcLabel[LblAttesa]->hide();
        const int n = Selezione().Selezionati();
        if (tqSistema::Messaggio(QStringLiteral("Stai per inviare ") + QString::number(n) +
                                     QStringLiteral(" E-Mail.\r\nVuoi continuare?"),
                                 tqSistema::vbYesNo + tqSistema::vbQuestion, windowTitle()) != tqSistema::vbYes) {
            lInterrotta = true;
            return {};
        }
        // The callback receives this context by reference, and it is read again after the loop for
        // the stop notice and the list of customers served. It must therefore outlive
        // EspandiMacro.
        mMacro::ContestoEMail contesto{.finestra = this,
                                       .cDidascalia = windowTitle(),
                                       .cTitolo = etcLabel[LblTitolo]->text(),
                                       .nTotale = n,
                                       .connessione = connessione,
                                       .interlocutore = DialogoEMailUnione::Interlocutore()};
        (void)mMacro::EspandiMacro(connessione, documento, false, [&](const QString &copia, qint32 id) {
            return mMacro::InviaEmailDocumento(contesto, copia, id);
        });
        DialogoEMailUnione::SegnalaFermata(contesto);
        // Returns the customers actually mailed, not the whole selection: if 5 are selected and 3
        // mails leave, 3 customers get the note.
        return contesto.inviati;
    }

    // Print mode repeats only the body, so the document must split into head, body and tail. For 3
    // customers the output is one head, three bodies and one tail. E-mail mode skips this because
    // each message carries a complete document.
    const std::optional<de::Parti> parti = de::Dividi(documento);
    if (!parti) {
        lInterrotta = true;
        tqSistema::Messaggio(de::MessaggioMarcatori, tqSistema::vbCritical, windowTitle());
        return {};
    }
    const QList<qint32> clienti = Selezione().ClientiSelezionati();
    const QString copie = mMacro::EspandiMacro(connessione, parti->corpo, chkPagina->isChecked());
    de::ScriviFile(FileElaborato(), parti->testa + copie + parti->coda);
    // The service is a callable that may be unset; in that case the merged file is still written
    // but not opened.
    if (const auto &apri = MainModulo::Servizi().ApriCollegamento)
        apri(QUrl::fromLocalFile(FileElaborato()));
    return clienti;
}

// Writes the message once per loaded document. Success unticks and disables the box until
// SchedaCarica enables it again, so a second run or a later confirm adds no duplicate.
void frmElaboraDocumento::RegistraNote(const QList<qint32> &clienti)
{
    if (!chkRegistra->isChecked())
        return;
    try {
        NoteClienti::Aggiungi(Azienda(), clienti, txtMessaggio->toPlainText());
    } catch (const std::exception &e) {
        // Nothing was written: the box stays ticked for another try.
        Segnala(e);
        return;
    }
    chkRegistra->setChecked(false);
    chkRegistra->setEnabled(false);
}
