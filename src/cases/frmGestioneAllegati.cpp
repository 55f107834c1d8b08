/*
 * The card for the documents attached to customers, built on FinestraRecord, whose frame works
 * through the Scheda methods. SchedaAzzera opens an empty card for a new attachment and
 * SchedaCarica shows a stored one; lNuovoAllegato tells the two apart in nearly all the rest. A
 * new attachment takes a file chosen with cmdSfoglia, is checked by SchedaValidate and stored by
 * SchedaConferma in the customer's folder. On a stored one just the case and the notes can change,
 * while customer, name and extension come from m_letto and the fields loaded with it.
 */
#include "cases/frmGestioneAllegati.h"

#include "cases/CampiPratiche.h"
#include "common/Errore.h"
#include "common/FileAllegati.h"
#include "common/Percorsi.h"
#include "common/ValoriSessione.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "customers/CampiClienti.h"
#include "customers/GriglieRubrica.h"
#include "customers/ValidazioneRubrica.h"
#include "database/mDittaInLinea.h"
#include "framework/DefinizioneDato.h"
#include "framework/tqExplorerBar.h"
#include "shell/ServiziShell.h"
#include "shell/frmMain.h"

#include <QCheckBox>
#include <QDir>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QUrl>

namespace tg = tqGestioneTabelle;

namespace {

const QString Didascalia = QStringLiteral("Documentazione Digitale");
// The session value through which the case lookup learns the customer; SchedaCarica and
// SchedaValidate keep it in step with the card.
const QString ChiaveCliente = QStringLiteral("codRubricaPratiche");

constexpr int Larghezza = 9600;
constexpr int Altezza = 6600;

// These numbers index both Definizioni and the card's aDati. NumeroDati must stay last, since its
// value is the count handed to FinestraRecord.
enum : quint8 { DatoCliente = 0, DatoPratica, DatoNomeFile, DatoNote, DatoApri, NumeroDati };

// Each controllo repeats the object name given to that control in the constructor, so the two must
// be changed together.
const DefinizioneDato Definizioni[] = {
    {.n = DatoCliente,
     .controllo = "txtCliente",
     .etichetta = "Cliente",
     .lunghezza = 16,
     .obbligatorio = true,
     .controllaAllUscita = true},
    {.n = DatoPratica,
     .controllo = "txtPratica",
     .etichetta = "Pratica",
     .tipoInput = cDato::InputCifre,
     .lunghezza = 10,
     .controllaAllUscita = true},
    {.n = DatoNomeFile,
     .controllo = "txtNomeFile",
     .etichetta = "Nome del file",
     .lunghezza = 200,
     .controllaAllUscita = true},
    {.n = DatoNote, .controllo = "txtNote", .etichetta = "Note"},
    {.n = DatoApri, .controllo = "chkApri", .etichetta = "Apri file alla conferma"},
};

} // namespace

frmGestioneAllegati::frmGestioneAllegati(QWidget *parent)
    : FinestraRecord({.nome = QStringLiteral("frmGestioneAllegati"),
                      .didascalia = Didascalia,
                      .larghezza = Larghezza,
                      .altezza = Altezza,
                      .numeroDati = NumeroDati},
                     parent)
{
    auto *corInput0 = new QGroupBox(this);
    corInput0->setObjectName(QStringLiteral("corInput0"));
    auto *g = new QGridLayout(corInput0);
    txtCliente = new QLineEdit(corInput0);
    txtCliente->setObjectName(QStringLiteral("txtCliente"));
    txtPratica = new QLineEdit(corInput0);
    txtPratica->setObjectName(QStringLiteral("txtPratica"));
    txtNomeFile = new QLineEdit(corInput0);
    txtNomeFile->setObjectName(QStringLiteral("txtNomeFile"));
    txtNote = new QPlainTextEdit(corInput0);
    txtNote->setObjectName(QStringLiteral("txtNote"));
    // Tab moves on to the next control instead of being typed into the notes.
    txtNote->setTabChangesFocus(true);
    chkApri = new QCheckBox(QStringLiteral("Apri file alla conferma"), corInput0);
    chkApri->setObjectName(QStringLiteral("chkApri"));
    cmdSfoglia = new QPushButton(QStringLiteral("Sfoglia"), corInput0);
    cmdSfoglia->setObjectName(QStringLiteral("cmdSfoglia"));
    g->addWidget(NuovaEtichetta(corInput0, -1, QStringLiteral("Cliente")), 0, 0);
    g->addWidget(txtCliente, 0, 1);
    g->addWidget(Etichetta(corInput0, 20), 0, 2, 1, 2);
    g->addWidget(NuovaEtichetta(corInput0, -1, QStringLiteral("Pratica")), 1, 0);
    g->addWidget(txtPratica, 1, 1);
    g->addWidget(Etichetta(corInput0, 1), 1, 2, 1, 2);
    g->addWidget(NuovaEtichetta(corInput0, -1, QStringLiteral("Nome del file")), 2, 0);
    g->addWidget(txtNomeFile, 2, 1, 1, 2);
    g->addWidget(cmdSfoglia, 2, 3);
    g->addWidget(Etichetta(corInput0, 68), 3, 1, 1, 3);
    g->addWidget(NuovaEtichetta(corInput0, -1, QStringLiteral("Note")), 4, 0, Qt::AlignTop);
    g->addWidget(txtNote, 4, 1, 1, 3);
    g->addWidget(chkApri, 5, 1, 1, 2);
    g->addWidget(Etichetta(corInput0, 55, QStringLiteral("Apri documento")), 6, 1);
    g->addWidget(Etichetta(corInput0, 54, QStringLiteral("Attendere prego, caricamento programma in corso...")), 7, 1,
                 1, 3);
    g->setColumnStretch(2, 1);
    g->setRowStretch(4, 1);
    // This label shows a whole path or file name, which can be longer than the window is wide.
    etcLabel[68]->setWordWrap(true);
    etcLabel[54]->hide();
    etcLabel[55]->hide();
    etcLabel[55]->setCursor(Qt::PointingHandCursor);
    // A QLabel has no clicked signal, so the click on "Apri documento" is caught in eventFilter.
    etcLabel[55]->installEventFilter(this);
    connect(cmdSfoglia, &QPushButton::clicked, this, [this] { cmdSfoglia_Click(); });

    // Comes last, when all the controls exist and carry the names that the definitions refer to.
    CreaFrame();
}

frmGestioneAllegati::~frmGestioneAllegati() = default;

// Builds a new catalogue object on the company's shared connection at each call, so the window
// holds none between operations.
ArchivioCatalogoAllegati frmGestioneAllegati::Archivio() const
{
    return ArchivioCatalogoAllegati(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda));
}

// Besides returning the customer's folder, this stores it as PercorsoAllegatiRecord. SchedaCarica
// calls it for that effect alone and drops the result.
QString frmGestioneAllegati::CartellaCliente(qint64 codice) const
{
    const QString cartella = GriglieRubrica::CartellaAllegatiCliente(tg::Percorso(tg::PercorsoAllegati), codice);
    tg::Percorso(tg::PercorsoAllegatiRecord, cartella);
    return cartella;
}

void frmGestioneAllegati::InizializzaInput(DatiScheda &aDati)
{
    ApplicaDefinizioni(aDati, this, Definizioni);
    CampiClienti::ImpostaCliente(aDati[DatoCliente], etcLabel[20]);
    // The lookup runs later, on F4. QPointer turns null if the label has been destroyed by then,
    // so no dangling pointer is passed on.
    QPointer<QLabel> oggetto(etcLabel[1]);
    aDati[DatoPratica].LegaElencoF4([this, oggetto](QWidget *, QWidget *) {
        if (frmMain *principale = frmMain::Istanza())
            principale->ElencoPraticheF4(txtPratica, oggetto.data());
    });
    CampiPratiche::VerificaPratica(aDati[DatoPratica], etcLabel[1]);

    // The company's attachments folder (one that cannot be made is not told).
    const QString allegati = tg::Percorso(tg::PercorsoAzienda) + QStringLiteral("Allegati/");
    // "Allegati/" is appended as it is, so PercorsoAzienda must already end in a separator.
    // CartellaCliente starts from the path stored here.
    tg::Percorso(tg::PercorsoAllegati, allegati);
    QDir().mkpath(allegati);
}

// On this window the print command opens the stored document (see Stampa), and a card still being
// entered has none. Setting AnnullaComando stops the command after the message.
void frmGestioneAllegati::MenuComando(qint32 &nTipo, QString &cComando, quint8 &, bool &AnnullaComando)
{
    if (nTipo == tqFrame::Comando::Form && cComando == QLatin1String("Stampa") && lNuovoAllegato) {
        tqSistema::Messaggio(QStringLiteral("Operazione non consentita in questo contesto!"), tqSistema::vbExclamation,
                             windowTitle());
        AnnullaComando = true;
    }
}

// Puts the card in its state for a new attachment: customer and name can be typed, the file can be
// chosen, and nothing of the document shown before remains. The emptied label 68 matters too,
// because SchedaValidate reads it as "no file chosen".
void frmGestioneAllegati::SchedaAzzera(DatiScheda &, QString &)
{
    lNuovoAllegato = true;
    m_letto = DocumentoCatalogo();
    txtCliente->setEnabled(true);
    txtNomeFile->setEnabled(true);
    etcLabel[20]->hide();
    chkApri->show();
    chkApri->setChecked(false);
    cmdSfoglia->show();
    etcLabel[55]->hide();
    etcLabel[54]->hide();
    etcLabel[68]->clear();
    cFileAllegato.clear();
    cEstensioneAllegato.clear();
}

void frmGestioneAllegati::SchedaCarica(DatiScheda &aDati, qint32 &IDRecord, QString &, quint8 &)
{
    lNuovoAllegato = false;
    txtCliente->setEnabled(true);
    chkApri->hide();
    chkApri->setChecked(false);
    txtNomeFile->setEnabled(false);
    cmdSfoglia->hide();
    etcLabel[55]->show();
    etcLabel[54]->hide();
    // A record that is no longer there gives an empty DocumentoCatalogo, so the card comes up
    // blank instead of failing.
    m_letto = Archivio().Leggi(IDRecord).value_or(DocumentoCatalogo());
    // Codes that stand for nothing are shown as an empty field rather than as "0"; SchedaConferma
    // turns an empty case back into 0.
    aDati[DatoCliente].Valore(m_letto.codRubrica != 0 ? QString::number(m_letto.codRubrica) : QString());
    aDati[DatoPratica].Valore(m_letto.idPratica > 0 ? QString::number(m_letto.idPratica) : QString());
    aDati[DatoNomeFile].Valore(m_letto.nomeFile);
    aDati[DatoNote].Valore(m_letto.note);
    // For a stored document cFileAllegato holds the bare name, while for a new one
    // cmdSfoglia_Click puts the full path of the source file there. Code using it has to look at
    // lNuovoAllegato first.
    cFileAllegato = m_letto.nomeFile;
    cEstensioneAllegato = m_letto.estensione;
    mDittaInLinea::ValoreSessione(ChiaveCliente, aDati[DatoCliente].Valore().toString());
    // The extension carries its own dot, so "contratto" and ".pdf" show as "contratto.pdf". The
    // text also satisfies the "file chosen" check of SchedaValidate.
    etcLabel[68]->setText(QStringLiteral("Nome file completo: ") + cFileAllegato + cEstensioneAllegato);
    (void)CartellaCliente(m_letto.codRubrica);
}

// The customer of a stored document is locked once its card is shown, since the file lies in that
// customer's folder and SchedaConferma keeps the old code anyway. Going back to the list ends the
// entry of a new attachment.
void frmGestioneAllegati::SchedaVisualizza(DatiScheda &, qint32 nTipo, quint8)
{
    if (nTipo == tqFrame::Vista::SchedaInput && !lNuovoAllegato)
        txtCliente->setEnabled(false);
    else if (nTipo == tqFrame::Vista::Elenco)
        lNuovoAllegato = false;
}

// nControllo is the number of the field being left, or TuttaLaScheda when the whole card is
// checked before confirming. Setting Annulla refuses; the checks stop at the first refusal, so one
// message is shown at a time.
void frmGestioneAllegati::SchedaValidate(DatiScheda &aDati, bool &Annulla, quint8 nControllo)
{
    if (nControllo == DatoCliente) {
        if (!lNuovoAllegato) {
            // The focus moves away first, because a disabled field cannot keep it.
            Frame()->ButtonANNULLA()->setFocus(Qt::OtherFocusReason);
            txtCliente->setEnabled(false);
        }
        // The case lookup lists the cases of this customer.
        mDittaInLinea::ValoreSessione(ChiaveCliente, aDati[DatoCliente].Valore().toString());
        return;
    }
    // Tells the reason, refuses and puts the focus where the user can mend it. On a stored
    // document the name field is disabled and cmdSfoglia hidden, hence the test before setFocus.
    const auto rifiuta = [&](const QString &testo, QWidget *fuoco, int stile = tqSistema::vbCritical,
                             const QString &titolo = QString()) {
        tqSistema::Messaggio(testo, stile, titolo.isEmpty() ? windowTitle() : titolo);
        Annulla = true;
        if (fuoco && fuoco->isEnabled() && fuoco->isVisible())
            fuoco->setFocus(Qt::OtherFocusReason);
    };
    const QString nome = aDati[DatoNomeFile].Valore().toString();
    if (nControllo == tqFrame::TuttaLaScheda) {
        // Label 68 serves as the mark of a chosen file: cmdSfoglia_Click and SchedaCarica fill it,
        // SchedaAzzera and a cancelled choice empty it.
        if (etcLabel[68]->text().isEmpty())
            return rifiuta(QStringLiteral("Nessun file selezionato!"), cmdSfoglia);
        if (nome.isEmpty())
            return rifiuta(QStringLiteral("Il campo ") + aDati[DatoNomeFile].Etichetta() +
                               QStringLiteral(" è obbligatorio!"),
                           txtNomeFile);
    }
    // An empty name may be left while moving between fields; it is refused above when the whole
    // card is checked. A stored document skips these checks, as its name cannot change.
    if ((nControllo == tqFrame::TuttaLaScheda || nControllo == DatoNomeFile) && lNuovoAllegato && !nome.isEmpty()) {
        // The name typed stands for a file of the customer's folder, nothing else.
        const QString motivo = FileAllegati::VerificaNomeAllegato(nome, cEstensioneAllegato);
        if (!motivo.isEmpty())
            return rifiuta(motivo, txtNomeFile);
        // The length counts the dot, so ".pdf" is 4. The extension cannot be typed on the card,
        // which is why the focus goes to cmdSfoglia, to choose a file again.
        if (cEstensioneAllegato.size() > FileAllegati::LunghezzaEstensione)
            return rifiuta(QStringLiteral("Estensione del file \"%1\" troppo lunga: al massimo %2 caratteri, punto "
                                          "compreso. Rinominare il file e sceglierlo di nuovo.")
                               .arg(cEstensioneAllegato)
                               .arg(FileAllegati::LunghezzaEstensione),
                           cmdSfoglia);
        // The last check needs the database and the customer typed. A RifiutoScheda brings its own
        // text, style and title; any other exception leaves this method.
        try {
            ValidazioneRubrica::Regole(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda))
                .VerificaNomeAllegato(aDati[DatoCliente].Valore().toString().trimmed(), nome, cEstensioneAllegato,
                                      true);
        } catch (const ValidazioneRubrica::RifiutoScheda &r) {
            return rifiuta(r.Descrizione(), txtNomeFile, r.Stile(), r.Titolo());
        }
    }
}

void frmGestioneAllegati::SchedaConferma(DatiScheda &aDati, qint32 &IDRecord, bool &Annulla)
{
    // A stored document starts from m_letto, so whatever the card does not show is saved back
    // unchanged.
    DocumentoCatalogo d = lNuovoAllegato ? DocumentoCatalogo() : m_letto;
    d.id = lNuovoAllegato ? 0 : IDRecord;
    d.codRubrica = lNuovoAllegato ? aDati[DatoCliente].Valore().toString().trimmed().toLongLong() : m_letto.codRubrica;
    // toLongLong gives 0 for an empty text, which SchedaCarica shows as no case.
    d.idPratica = qint32(aDati[DatoPratica].Valore().toString().trimmed().toLongLong());
    d.nomeFile = lNuovoAllegato ? aDati[DatoNomeFile].Valore().toString() : m_letto.nomeFile;
    d.estensione = cEstensioneAllegato;
    d.note = aDati[DatoNote].Valore().toString();
    // Just a new attachment has a source file to bring in; for a stored one cFileAllegato is no
    // path, so the source stays empty.
    d.origine = lNuovoAllegato ? cFileAllegato : QString();
    const QString cartella = CartellaCliente(d.codRubrica);
    // chkApri is hidden on stored documents, so the file opens by itself only after a new
    // attachment is confirmed.
    const bool apri = chkApri->isChecked() && chkApri->isVisible();
    try {
        IDRecord = Archivio().Salva(d, cartella);
    } catch (const std::exception &e) {
        // Nothing was stored, nothing copied: the card stays as typed.
        etcLabel[54]->hide();
        Segnala(e);
        Annulla = true;
        return;
    }
    d.id = IDRecord;
    if (lNuovoAllegato) {
        etcLabel[54]->hide();
        // Asked only after Salva has succeeded, since a yes deletes the user's own file. The
        // second button, No, is the default, so Enter keeps it.
        if (tqSistema::Messaggio(QStringLiteral("Vuoi eliminare il file originale?"),
                                 tqSistema::vbYesNo + tqSistema::vbQuestion + tqSistema::vbDefaultButton2,
                                 windowTitle()) == tqSistema::vbYes)
            FileAllegati::RimuoviFile(cFileAllegato);
    }
    // The card now stands for the saved document. The source path is dropped, because it belonged
    // to this one saving.
    m_letto = d;
    m_letto.origine.clear();
    if (apri) {
        etcLabel[54]->show();
        // repaint draws the waiting text at once; an ordinary update would wait for the event
        // loop, which does not run again until the file has been handed over.
        etcLabel[54]->repaint();
        ApriFile(FileAllegati::PercorsoAllegato(cartella, d.nomeFile, d.estensione));
        etcLabel[54]->hide();
    }
}

void frmGestioneAllegati::SchedaElimina(DatiScheda &, qint32 IDRecord, bool &Annulla)
{
    // Refused from the start: answering no or a failing deletion leaves it so, and only an Elimina
    // that returns normally lets the deletion go on.
    Annulla = true;
    if (tqSistema::Messaggio(QStringLiteral("Confermi l'eliminazione dell'allegato\r\n") +
                                 TestoElenco(Frame(), 2).trimmed() + QLatin1Char('?'),
                             tqSistema::vbYesNo + tqSistema::vbQuestion + tqSistema::vbDefaultButton2,
                             windowTitle()) != tqSistema::vbYes)
        return;
    try {
        // Elimina gets the attachments folder of the whole company, not the customer's as Salva
        // does.
        Archivio().Elimina(IDRecord, tg::Percorso(tg::PercorsoAllegati));
        Annulla = false;
    } catch (const std::exception &e) {
        Segnala(e);
    }
}

// Opens the document instead of printing it. The record is read again by the frame's Id, because
// from the list it need not be the one last loaded in m_letto; a missing record does nothing.
void frmGestioneAllegati::Stampa(quint8)
{
    const qint32 id = Frame()->IDRecord();
    if (id <= 0 || lNuovoAllegato)
        return;
    const std::optional<DocumentoCatalogo> d = Archivio().Leggi(id);
    if (!d)
        return;
    ApriFile(FileAllegati::PercorsoAllegato(CartellaCliente(d->codRubrica), d->nomeFile, d->estensione));
}

void frmGestioneAllegati::cmdSfoglia_Click()
{
    const QString percorso = FileAllegati::ScegliFile(this, QStringLiteral("Tutti i file (*.*)|*.*"));
    const QString estensione = FileAllegati::EstensioneFile(percorso);
    // Cancelled, or a name without "." (no extension to split off): no file chosen.
    if (percorso.isEmpty() || estensione.isEmpty()) {
        // Name, path, extension and label are cleared together, so an earlier choice cannot be
        // confirmed after a cancelled one.
        etcLabel[68]->clear();
        txtNomeFile->clear();
        cFileAllegato.clear();
        cEstensioneAllegato.clear();
        return;
    }
    // The path stays fixed as the source of the copy, while the name proposed in the field can
    // still be changed by the user.
    cFileAllegato = percorso;
    cEstensioneAllegato = estensione;
    txtNomeFile->setText(FileAllegati::NomeSenzaEstensione(percorso));
    etcLabel[68]->setText(QStringLiteral("File importato: ") + percorso);
}

void frmGestioneAllegati::ApriFile(const QString &percorso)
{
    // What opens (or not) is the desktop's business: a missing file shows nothing.
    (void)MainModulo::Servizi().ApriCollegamento(QUrl::fromLocalFile(percorso));
}

bool frmGestioneAllegati::eventFilter(QObject *oggetto, QEvent *evento)
{
    // Label 55 is shown by SchedaCarica and hidden by SchedaAzzera, so a click always concerns a
    // stored document and the name and extension loaded with it. Returning true ends the event
    // here; all others go on to FinestraRecord.
    if (oggetto == etcLabel[55] && evento->type() == QEvent::MouseButtonRelease) {
        etcLabel[54]->show();
        etcLabel[54]->repaint();
        try {
            ApriFile(FileAllegati::PercorsoAllegato(CartellaCliente(m_letto.codRubrica), cFileAllegato,
                                                    cEstensioneAllegato));
        } catch (const Errore &) {
            // A name leading out of the folder names no document of it.
        }
        etcLabel[54]->hide();
        return true;
    }
    return FinestraRecord::eventFilter(oggetto, evento);
}
