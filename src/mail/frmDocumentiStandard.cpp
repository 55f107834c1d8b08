/*
 * Edits a catalogue in which each row goes with a file named after its title. SchedaAzzera and
 * SchedaCarica record whether the card is new, and which number and file name are stored for it.
 * The display, the validation and the saving steps rely on that state to tell a new document from
 * an existing one and to notice a changed number or title. SchedaConferma refreshes it after each
 * save, so a second confirmation compares with what was just written. A saved document then
 * reaches the editor through ApriFile, either straight after its creation or from the link on the
 * card.
 */
#include "mail/frmDocumentiStandard.h"

#include "common/Percorsi.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "framework/DefinizioneDato.h"
#include "framework/ElenchiRicerca.h"
#include "framework/tqExplorerBar.h"
#include "mail/ArchivioDocumentiStandard.h"
#include "mail/mEditor.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>

namespace tg = tqGestioneTabelle;
namespace ds = DocumentiStandard;

namespace {

const QString Didascalia = QStringLiteral("Gestione Documenti Standard");
const QString Avvertenza = QStringLiteral("Avvertenza");

// The first four values, 0 to 3, index aDati, and NumeroDati, 4, is passed both to the base class
// and back through nInput, so it must stay last.
enum : quint8 { DatoNumero = 0, DatoTitolo, DatoNote, DatoApri, NumeroDati };

const DefinizioneDato Definizioni[] = {
    {.n = DatoNumero,
     .controllo = "txtNumero",
     .etichetta = "Numero d'ordine",
     .tipoInput = cDato::InputCifre,
     .lunghezza = 4,
     .obbligatorio = true,
     .controllaAllUscita = true},
    {.n = DatoTitolo,
     .controllo = "txtTitolo",
     .etichetta = "Titolo del documento",
     .lunghezza = 200,
     .obbligatorio = true},
    {.n = DatoNote, .controllo = "txtNote", .etichetta = "Note"},
    {.n = DatoApri, .controllo = "chkApri", .etichetta = "Apri file dopo la creazione"},
};

QString Cartella()
{
    return tg::Percorso(tg::PercorsoDocumenti);
}

// Built anew at each call on the dbDocumenti connection, so the form keeps no archive object
// between its steps.
ds::Archivio ArchivioCatalogo()
{
    return ds::Archivio(tg::ConnessioneCondivisa(QStringLiteral("dbDocumenti")), Cartella());
}

} // namespace

frmDocumentiStandard::frmDocumentiStandard(QWidget *parent)
    : FinestraRecord({.nome = QStringLiteral("frmDocumentiStandard"),
                      .didascalia = Didascalia,
                      .larghezza = 9000,
                      .altezza = 6600,
                      .numeroDati = NumeroDati,
                      .elenco = true},
                     parent)
{
    auto *scheda = new QGroupBox(this);
    scheda->setObjectName(QStringLiteral("corInput0"));
    scheda->setWindowTitle(QStringLiteral("Documento Standard"));
    auto *g = new QGridLayout(scheda);
    txtNumero = new QLineEdit(scheda);
    txtNumero->setObjectName(QStringLiteral("txtNumero"));
    txtTitolo = new QPlainTextEdit(scheda);
    txtTitolo->setObjectName(QStringLiteral("txtTitolo"));
    txtNote = new QPlainTextEdit(scheda);
    txtNote->setObjectName(QStringLiteral("txtNote"));
    chkApri = new QCheckBox(QStringLiteral("Apri file dopo la creazione"), scheda);
    chkApri->setObjectName(QStringLiteral("chkApri"));
    lblApri = new QLabel(QStringLiteral("Apri documento"), scheda);
    lblApri->setObjectName(QStringLiteral("lblApri"));
    lblApri->setStyleSheet(QStringLiteral("color: blue; text-decoration: underline"));
    lblApri->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal; eventFilter turns a left button release on it into
    // ApriDocumento.
    lblApri->installEventFilter(this);
    lblAttesa = new QLabel(QStringLiteral("Attendere, caricamento programma in corso..."), scheda);
    lblAttesa->setObjectName(QStringLiteral("lblAttesa"));
    lblAttesa->setAlignment(Qt::AlignCenter);
    QFont grassetto = lblAttesa->font();
    grassetto.setBold(true);
    lblAttesa->setFont(grassetto);
    lblAttesa->hide();

    g->addWidget(Etichetta(scheda, 0, QStringLiteral("Numero d'ordine")), 0, 0);
    g->addWidget(txtNumero, 0, 1);
    g->addWidget(Etichetta(scheda, 1, QStringLiteral("Titolo del documento")), 1, 0);
    g->addWidget(txtTitolo, 1, 1, 1, 2);
    g->addWidget(Etichetta(scheda, 2, QStringLiteral("Note di servizio")), 2, 0);
    g->addWidget(txtNote, 2, 1, 1, 2);
    g->addWidget(chkApri, 3, 1);
    g->addWidget(lblApri, 3, 2);
    g->addWidget(lblAttesa, 4, 0, 1, 3);
    g->setColumnStretch(2, 1);
    g->setRowStretch(2, 1);

    CreaFrame();
}

frmDocumentiStandard::~frmDocumentiStandard()
{
    // Passes back what ApriCatalogoDocumenti returned. The value is still false if InizializzaForm
    // never ran.
    ElenchiRicerca::ChiudiCatalogoDocumenti(m_catalogoAperto);
}

void frmDocumentiStandard::InizializzaForm(QString &cDatabase, quint8 &nInput)
{
    // The name is joined to the folder with no separator in between, so the path from Cartella has
    // to end with one.
    cDatabase = Cartella() + QStringLiteral("Catalogo");
    nInput = NumeroDati;
    m_catalogoAperto = ElenchiRicerca::ApriCatalogoDocumenti();
}

void frmDocumentiStandard::InizializzaInput(DatiScheda &aDati)
{
    ApplicaDefinizioni(aDati, this, Definizioni);
}

void frmDocumentiStandard::SchedaAzzera(DatiScheda &aDati, QString &)
{
    aDati[DatoNumero].Valore(QString::number(ArchivioCatalogo().ProssimoNumero()));
    m_nuovo = true;
    // Zero and an empty name stand for "nothing stored yet". A proposed number such as 12
    // therefore differs from the stored one and is checked for duplicates.
    m_numeroMemorizzato = 0;
    m_nomeMemorizzato.clear();
}

void frmDocumentiStandard::SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &, quint8 &)
{
    m_nuovo = false;
    chkApri->setChecked(false);
    const std::optional<ds::Documento> d = ArchivioCatalogo().Leggi(IDRecord);
    if (!d)
        return;
    aDati[DatoNumero].Valore(QString::number(d->nNumero));
    aDati[DatoTitolo].Valore(d->cTitolo);
    aDati[DatoNote].Valore(d->cNote);
    m_numeroMemorizzato = d->nNumero;
    // Keeps the file name made from the title rather than the title itself, because the title
    // check and the save need the name the file has now.
    m_nomeMemorizzato = ds::NomeFile(d->cTitolo);
}

void frmDocumentiStandard::SchedaVisualizza(DatiScheda &, qint32 nTipo, quint8)
{
    const bool scheda = nTipo == tqFrame::Vista::SchedaInput;
    // A new document has no file to open yet, so it offers the check box; a stored one offers the
    // link. Outside the input card both are hidden.
    chkApri->setVisible(scheda && m_nuovo);
    lblApri->setVisible(scheda && !m_nuovo);
    lblAttesa->hide();
}

void frmDocumentiStandard::SchedaValidate(DatiScheda &, bool &Annulla, quint8 nControllo)
{
    const bool tutta = nControllo == tqFrame::TuttaLaScheda;
    if (nControllo == DatoNumero || tutta) {
        const int numero = txtNumero->text().trimmed().toInt();
        // An unchanged number skips the query. If the stored number is 5 and the user types 8, the
        // archive is asked whether a row other than this one has 8; a new card passes 0 as its own
        // id.
        if (numero != m_numeroMemorizzato) {
            const qint32 id = m_nuovo ? 0 : Frame()->IDRecord();
            if (const std::optional<qint32> altro = ArchivioCatalogo().AltroConNumero(numero, id)) {
                Annulla = true;
                if (tqSistema::Messaggio(QStringLiteral("Numero d'ordine esistente. Vuoi modificarlo?"),
                                         tqSistema::vbYesNo + tqSistema::vbQuestion, windowTitle()) == tqSistema::vbYes)
                    Frame()->ModificaScheda(*altro, tqFrame::Chiusura::Lascia);
                // Leaves before the title check, because after a Yes the card may already show the
                // other record, and its title is not the one being validated.
                return;
            }
        }
    }
    if (nControllo == DatoTitolo || tutta) {
        // The result is the text of the refusal, and empty means accepted. For a new document the
        // stored name passed along is empty.
        const QString rifiuto = ds::ControllaTitolo(txtTitolo->toPlainText(), m_nomeMemorizzato, Cartella());
        if (!rifiuto.isEmpty()) {
            tqSistema::Messaggio(rifiuto, tqSistema::vbCritical, Avvertenza);
            txtTitolo->setFocus(Qt::OtherFocusReason);
            Annulla = true;
        }
    }
}

void frmDocumentiStandard::SchedaConferma(DatiScheda &, qint32 &IDRecord, bool &)
{
    // Read before the save, since m_nuovo is cleared further down and the test would then always
    // fail.
    const bool apri = m_nuovo && chkApri->isChecked();
    if (apri) {
        lblAttesa->show();
        // Lets Qt paint the waiting label now; the calls that follow keep the event loop busy.
        QCoreApplication::processEvents();
    }
    ds::Documento d;
    // An id of 0 marks a row still to be created. Salva returns the id, which goes back to the
    // caller through IDRecord.
    d.nID = m_nuovo ? 0 : IDRecord;
    d.nNumero = txtNumero->text().trimmed().toInt();
    d.cTitolo = txtTitolo->toPlainText();
    d.cNote = txtNote->toPlainText();
    // A failure throws: the frame shows it and the card stays as typed.
    IDRecord = ArchivioCatalogo().Salva(d, m_nomeMemorizzato);
    // Updated only once Salva has returned. If it throws, the three members keep their old values,
    // and a retry still counts as new or still knows the earlier file name.
    m_nuovo = false;
    m_numeroMemorizzato = d.nNumero;
    m_nomeMemorizzato = ds::NomeFile(d.cTitolo);
    if (apri)
        ApriFile(ArchivioCatalogo().Percorso(d.cTitolo));
    lblAttesa->hide();
}

void frmDocumentiStandard::SchedaElimina(DatiScheda &, qint32 IDRecord, bool &Annulla)
{
    // Cancelled from the start, so a missing row, a No or an exception from Elimina all leave it
    // so. Only a completed delete clears it.
    Annulla = true;
    const std::optional<ds::Documento> d = ArchivioCatalogo().Leggi(IDRecord);
    if (!d)
        return;
    const QString domanda = QStringLiteral("Confermi l'eliminazione del documento standard\r\n") +
                            QString::number(d->nNumero) + QStringLiteral(" - ") + d->cTitolo.trimmed() +
                            QLatin1Char('?');
    // With vbDefaultButton2 the default answer is No, so pressing Enter by habit deletes nothing.
    if (tqSistema::Messaggio(domanda, tqSistema::vbYesNo + tqSistema::vbQuestion + tqSistema::vbDefaultButton2,
                             windowTitle()) != tqSistema::vbYes)
        return;
    ArchivioCatalogo().Elimina(IDRecord);
    Annulla = false;
}

bool frmDocumentiStandard::eventFilter(QObject *o, QEvent *e)
{
    if (o == lblApri && e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(e)->button() == Qt::LeftButton) {
        // Exceptions must not pass through Qt's event delivery, and saving the card can throw, so
        // the whole action runs inside the guard.
        tqSistema::SenzaEccezioni([this] { ApriDocumento(); });
        return true;
    }
    return FinestraRecord::eventFilter(o, e);
}

void frmDocumentiStandard::ApriDocumento()
{
    lblAttesa->show();
    QCoreApplication::processEvents();
    // Saving comes first because a changed title renames the file. If "Lettera" became "Avviso",
    // the path built below from the text box matches a file only after the save.
    Frame()->Conferma();
    const QString file = ArchivioCatalogo().Percorso(txtTitolo->toPlainText());
    // Also false for a folder of that name, so only a real file goes to the editor.
    if (!QFileInfo(file).isFile()) {
        lblAttesa->hide();
        tqSistema::Messaggio(QStringLiteral("Il file specificato non esiste!"), tqSistema::vbCritical, windowTitle());
        return;
    }
    ApriFile(file);
    lblAttesa->hide();
}

// The editor takes the name without its last extension and the folder with a closing slash:
// "/doc/Offerta.v2.rtf" is passed as "Offerta.v2" and "/doc/".
void frmDocumentiStandard::ApriFile(const QString &cFile)
{
    // The document in the editor of standard documents, with the palette of the merge tags.
    const QFileInfo file(cFile);
    (void)mEditor::ApriEditor(file.completeBaseName(), file.absolutePath() + QLatin1Char('/'));
}
