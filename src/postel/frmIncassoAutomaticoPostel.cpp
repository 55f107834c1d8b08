/*
 * Takes a BancoPosta return file from the user's choice to the collection of the invoices it pays.
 * Sfoglia drives the first half: the file is unpacked if zipped, read, matched against the
 * company's account and reduced to its payment lines, which the archive then sorts into the lists
 * shown. OK hands those same lines to the archive for collection. The chosen path, the payment
 * lines and the "no invoice" flag are the state that links the two halves, so validation looks at
 * them and not at the text boxes. A choice that ends without a usable file goes through
 * TerminaScelta, which brings the window back to "no file".
 */
#include "postel/frmIncassoAutomaticoPostel.h"

#include "common/CauseErrori.h"
#include "common/Errore.h"
#include "common/FileCondivisi.h"
#include "common/Impostazioni.h"
#include "common/Orologio.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "common/tqVersioni.h"
#include "database/mDittaInLinea.h"
#include "framework/DefinizioneDato.h"
#include "framework/tqExplorerBar.h"
#include "postel/ArchivioIncassoPostel.h"
#include "postel/ImpostazioniInstallazionePostel.h"
#include "shell/ServiziShell.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>

namespace tg = tqGestioneTabelle;
using FileIncassoPostel::RigaIncasso;
using FileIncassoPostel::TipoRiga;

// Patterns are separated by semicolons here; DialogoReale rewrites them for Qt.
const QString frmIncassoAutomaticoPostel::FiltroFile = QStringLiteral("File Postel (*.zip;*.txt)");
const QString frmIncassoAutomaticoPostel::NomeIndirizzoBancoPosta = QStringLiteral("IndirizzoBancoPosta");

namespace {

const QString Didascalia = QStringLiteral("Incasso Automatico");
const QString Acapo = QStringLiteral("\r\n");

// The window's size in twips.
constexpr int Larghezza = 9435;
constexpr int Altezza = 6630;

// A return file holds one line per paid slip: far below this.
constexpr qint64 LimiteFile = 256LL * 1024 * 1024;

// These values index aDati as well as Definizioni, and NumeroDati, being last, is the count passed
// to the base class. A new datum goes before it.
enum : quint8 { DatoIncassi = 0, DatoIncassato, NumeroDati };

// The controllo names must equal the object names that elenco gives the boxes. The box of
// unreadable dates has no entry here, so AnteprimaIncassi fills it directly.
const DefinizioneDato Definizioni[] = {
    {.n = DatoIncassi, .controllo = "txtIncassi", .etichetta = "Lista incassi"},
    {.n = DatoIncassato, .controllo = "txtIncassato", .etichetta = "Lista incassi già effettuati"},
};

// The captions.
constexpr int EtichettaFile = 0;
// Like its neighbours, an index into etcLabel: the number given to Etichetta in the constructor
// must be the one used later to change or hide the caption.
constexpr int EtichettaIncassi = 1;
constexpr int EtichettaIncassato = 2;
constexpr int EtichettaAttesa = 3;
constexpr int EtichettaIlleggibili = 4;

// Returns the chosen path, or an empty string when the user cancels, which cmdSfoglia_Click takes
// as the end of the choice.
QString DialogoReale(QWidget *proprietario, const QString &cartella)
{
    // Qt separates a filter's patterns with blanks.
    QString filtro = frmIncassoAutomaticoPostel::FiltroFile;
    // Only the part from the parenthesis on is changed, so a semicolon in the description would
    // survive: "File Postel (*.zip;*.txt)" becomes "File Postel (*.zip *.txt)".
    const qsizetype aperta = filtro.indexOf(u'(');
    filtro = filtro.left(aperta) + filtro.mid(aperta).replace(u';', u' ');
    return QFileDialog::getOpenFileName(proprietario, QStringLiteral("Sfoglia"), cartella, filtro);
}

// One dialog function shared by all the windows of this class, created at first use with the real
// dialog. It is returned by reference because ImpostaDialogoFile assigns to it.
frmIncassoAutomaticoPostel::DialogoFile &Dialogo()
{
    static frmIncassoAutomaticoPostel::DialogoFile d = DialogoReale;
    return d;
}

// The box starts hidden, as its caption does; both appear when a preview has something to put in
// them.
QPlainTextEdit *elenco(QWidget *scheda, const char *nome)
{
    auto *t = new QPlainTextEdit(scheda);
    t->setObjectName(QString::fromLatin1(nome));
    t->setReadOnly(true);
    t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    t->setFont(QFont(QStringLiteral("Arial"), 12));
    t->hide();
    return t;
}

// Built anew at each call, so the window holds no archive object between one operation and the
// next.
ArchivioIncassoPostel Archivio()
{
    return ArchivioIncassoPostel(tg::ConnessioneCondivisa(mDittaInLinea::ConnessioneAzienda));
}

// absolutePath gives no final slash, so it is added here to keep the form CartellaIncasso()
// promises: "C:/dati/a.zip" gives "C:/dati/".
QString Cartella(const QString &file)
{
    return QFileInfo(file).absolutePath() + QLatin1Char('/');
}

} // namespace

frmIncassoAutomaticoPostel::DialogoFile frmIncassoAutomaticoPostel::ImpostaDialogoFile(DialogoFile dialogo)
{
    // Copied before the assignment below overwrites it, so that the caller can put it back later.
    DialogoFile prima = Dialogo();
    Dialogo() = dialogo ? std::move(dialogo) : DialogoFile(DialogoReale);
    return prima;
}

frmIncassoAutomaticoPostel::frmIncassoAutomaticoPostel(QWidget *parent)
    : FinestraRecord({.nome = QStringLiteral("frmIncassoAutomaticoPostel"),
                      .didascalia = Didascalia,
                      .larghezza = Larghezza,
                      .altezza = Altezza,
                      .numeroDati = NumeroDati,
                      .elenco = false},
                     parent)
{
    auto *corInput0 = new QGroupBox(this);
    corInput0->setObjectName(QStringLiteral("corInput0"));
    auto *g = new QGridLayout(corInput0);
    const QFont tahoma(QStringLiteral("Tahoma"), 10);

    QLabel *file = Etichetta(corInput0, EtichettaFile);
    file->setFont(tahoma);
    // Room for two lines, since Scegli writes "File importato:" and the path below it. The font is
    // set first because the height is taken from its metrics.
    file->setMinimumHeight(2 * file->fontMetrics().lineSpacing());
    file->setWordWrap(true);
    cmdSfoglia = new QPushButton(QStringLiteral("Sfoglia"), corInput0);
    cmdSfoglia->setObjectName(QStringLiteral("cmdSfoglia"));
    g->addWidget(file, 0, 0);
    g->addWidget(cmdSfoglia, 0, 1, Qt::AlignRight | Qt::AlignVCenter);

    QLabel *incassi = Etichetta(corInput0, EtichettaIncassi, QStringLiteral("Saranno incassate le seguenti fatture:"));
    incassi->setFont(tahoma);
    incassi->hide();
    txtIncassi = elenco(corInput0, "txtIncassi");
    QLabel *attesa =
        Etichetta(corInput0, EtichettaAttesa, QStringLiteral("Attendere prego, elaborazione in corso....."));
    attesa->setAlignment(Qt::AlignCenter);
    attesa->setFrameShape(QFrame::Box);
    QFont grassetto(QStringLiteral("MS Sans Serif"), 10);
    grassetto.setBold(true);
    attesa->setFont(grassetto);
    attesa->hide();
    QLabel *incassato = Etichetta(corInput0, EtichettaIncassato, QStringLiteral("Fatture già incassate"));
    incassato->setFont(tahoma);
    incassato->hide();
    txtIncassato = elenco(corInput0, "txtIncassato");
    // The payments the run cannot record: a box of their own.
    QLabel *illeggibili =
        Etichetta(corInput0, EtichettaIlleggibili, QStringLiteral("Non incassate, data di pagamento illeggibile:"));
    illeggibili->setFont(tahoma);
    illeggibili->hide();
    txtIlleggibili = elenco(corInput0, "txtIlleggibili");

    g->addWidget(incassi, 1, 0, 1, 2);
    g->addWidget(attesa, 2, 0, 1, 2);
    g->addWidget(txtIncassi, 3, 0, 1, 2);
    g->addWidget(incassato, 4, 0, 1, 2);
    g->addWidget(txtIncassato, 5, 0, 1, 2);
    g->addWidget(illeggibili, 6, 0, 1, 2);
    g->addWidget(txtIlleggibili, 7, 0, 1, 2);
    // The three list rows get equal shares of the spare height; captions and the file row get none
    // of it.
    g->setRowStretch(3, 1);
    g->setRowStretch(5, 1);
    g->setRowStretch(7, 1);
    g->setColumnStretch(0, 1);

    connect(cmdSfoglia, &QPushButton::clicked, this, [this] { (void)Protetto(this, [this] { cmdSfoglia_Click(); }); });

    // Last, once the card, its captions and its boxes exist.
    CreaFrame();
}

frmIncassoAutomaticoPostel::~frmIncassoAutomaticoPostel() = default;

// ---- Frame events ------------------------------------------------------------------

void frmIncassoAutomaticoPostel::InizializzaInput(DatiScheda &aDati)
{
    ApplicaDefinizioni(aDati, this, Definizioni);
    // Read once for the window's life. Both the check before the dialog and the one on the file's
    // first line use this copy, and TerminaScelta leaves it alone.
    cContoCorrente = Archivio().ContoCorrente();
}

void frmIncassoAutomaticoPostel::SchedaAzzera(DatiScheda &, QString &)
{
    // The stored folder is where the next dialog starts; a choice made afterwards replaces it.
    cCartellaIncasso = Archivio().CartellaIncasso();
}

void frmIncassoAutomaticoPostel::SchedaModificata(DatiScheda &, bool &lModificata)
{
    // Nothing typed: closing never offers to save.
    lModificata = false;
}

void frmIncassoAutomaticoPostel::SchedaValidate(DatiScheda &, bool &Annulla, quint8 nControllo)
{
    // The checks concern the choice as a whole, so calls for a single control pass without a
    // message.
    if (nControllo != tqFrame::TuttaLaScheda)
        return;
    QString rifiuto;
    // The missing file is tested first because TerminaScelta does not reset lNessunaFattura: the
    // flag has a meaning only while a file is chosen.
    if (cFileIncasso.isEmpty())
        rifiuto = QStringLiteral("Nessun file selezionato!");
    else if (lNessunaFattura)
        rifiuto = QStringLiteral("Nessuna fattura da incassare!");
    if (rifiuto.isEmpty())
        return;
    tqSistema::Messaggio(rifiuto, tqSistema::vbCritical, windowTitle());
    Annulla = true;
}

void frmIncassoAutomaticoPostel::SchedaConferma(DatiScheda &aDati, qint32 &, bool &Annulla)
{
    // Taken once, before the work starts, so the whole run carries one date and time however long
    // it lasts.
    const QDateTime adesso = Orologio::Adesso();
    NascondiElenchi();
    MostraAttesa(true);
    try {
        // Works on the lines kept by Scegli; the file is not read again. The folder passed along
        // is that of the chosen file, which for an archive is the archive's own.
        Archivio().Incassa(m_righe, adesso, cCartellaIncasso);
    } catch (const std::exception &e) {
        // Nothing of the run remains: the file stays chosen and OK may be pressed again.
        MostraAttesa(false);
        // Both outcomes set this flag, so the true left by a failed attempt does not last into a
        // later successful one.
        Frame()->ContinuaSuConferma = true;
        Annulla = true;
        tqSistema::Messaggio(QStringLiteral("Errore durante l'elaborazione dei dati!") + Acapo +
                                 CauseErrori::Eccezione(e),
                             tqSistema::vbCritical, windowTitle());
        // The lists were hidden before the run, so they are built again from m_righe. If this
        // reading fails as well, AnteprimaIncassi ends the choice and a file must be chosen again.
        AnteprimaIncassi();
        return;
    }
    Frame()->ContinuaSuConferma = false;
    MostraAttesa(false);
    tqSistema::Messaggio(QStringLiteral("Incasso effettuato con successo!"), tqSistema::vbInformation, windowTitle());
    aDati[DatoIncassi].Valore(QString());
    aDati[DatoIncassato].Valore(QString());
}

void frmIncassoAutomaticoPostel::MenuComando(qint32 &nTipo, QString &cComando, quint8 &, bool &)
{
    // Both the type and the name must match; other commands are left untouched.
    if (nTipo == tqFrame::Comando::Form && cComando == QLatin1String("LinkPoste"))
        LinkPoste();
}

// ---- The choice of the file -----------------------------------------------------------

void frmIncassoAutomaticoPostel::cmdSfoglia_Click()
{
    // Without the company's account no file can be checked: say so before the dialog.
    if (!FileIncassoPostel::NumeroConto(cContoCorrente)) {
        // Clears the earlier choice before the message, so OK cannot go on with a file chosen
        // before.
        TerminaScelta();
        tqSistema::Messaggio(
            QStringLiteral("Il numero di conto corrente postale della ditta manca o non è numerico (\"") +
                cContoCorrente.trimmed() + QStringLiteral("\"): impostarlo nella configurazione Postel."),
            tqSistema::vbExclamation, windowTitle());
        return;
    }
    // Fixed before the loop: Scegli changes cCartellaIncasso, but a dialog reopened after a
    // refused file still starts from this folder.
    const QString iniziale = cCartellaIncasso.isEmpty() ? QDir::homePath() : cCartellaIncasso;
    // Ends on a cancelled dialog or when Scegli returns true. The one case that opens the dialog
    // again is a file whose account is not the company's.
    for (;;) {
        const QString nome = Dialogo()(this, iniziale);
        if (nome.isEmpty()) {
            TerminaScelta();
            return;
        }
        if (Scegli(nome))
            return;
    }
}

// The steps go from cheap to costly, and m_righe is replaced only after the account check. True
// means "do not ask again", not "accepted": an unreadable archive, an empty file or a line without
// its code also return true, after TerminaScelta has emptied the choice.
bool frmIncassoAutomaticoPostel::Scegli(const QString &nome)
{
    NascondiElenchi();
    // Taken from the name the user chose, before cFileIncasso may become the unpacked entry;
    // otherwise the temporary folder would be proposed next time.
    cCartellaIncasso = Cartella(nome);
    cFileIncasso = nome;
    if (nome.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive)) {
        cFileIncasso = EstraiFilePostel(nome);
        if (cFileIncasso.isEmpty()) {
            TerminaScelta();
            return true;
        }
    }
    QStringList righe;
    if (!LeggiFile(cFileIncasso, righe)) {
        TerminaScelta();
        return true;
    }
    // LeggiFile returned true, so there is at least one line to take. On a mismatch cFileIncasso
    // keeps the refused path only until the dialog that follows: another choice replaces it and
    // cancelling clears it.
    if (!FileIncassoPostel::ContoCorrisponde(righe.constFirst(), cContoCorrente)) {
        tqSistema::Messaggio(QStringLiteral("Il file indicato ") + cFileIncasso +
                                 QStringLiteral(" non è un file Postel valido!"),
                             tqSistema::vbCritical, windowTitle());
        return false;
    }
    m_righe.clear();
    for (int i = 0; i < righe.size(); ++i) {
        const RigaIncasso r = FileIncassoPostel::LeggiRiga(righe.at(i));
        // One payment line without its code rejects the whole file, even if earlier lines were
        // good: they are dropped with the rest by TerminaScelta.
        if (r.tipo == TipoRiga::SenzaCodice) {
            // Copied because TerminaScelta empties cFileIncasso, which the message still has to
            // name.
            const QString file = cFileIncasso;
            TerminaScelta();
            tqSistema::Messaggio(QStringLiteral("Il file indicato ") + file +
                                     QStringLiteral(" non è un file Postel valido!") + Acapo + QStringLiteral("Riga ") +
                                     QString::number(i + 1) +
                                     QStringLiteral(": manca il codice di pagamento prima di \";EUR;\"."),
                                 tqSistema::vbCritical, windowTitle());
            return true;
        }
        // Lines of other kinds are skipped without a word. A file with none of this kind leaves
        // m_righe empty and still goes on to the preview.
        if (r.tipo == TipoRiga::Pagamento)
            m_righe << r;
    }
    // Shows the name as chosen, so for an archive the user sees the archive and not the entry in
    // the temporary folder.
    etcLabel[EtichettaFile]->setText(QStringLiteral("File importato: ") + Acapo + QDir::toNativeSeparators(nome));
    repaint();
    AnteprimaIncassi();
    return true;
}

QString frmIncassoAutomaticoPostel::EstraiFilePostel(const QString &archivio)
{
    const QString cartella = tqVersioni::CartellaTemp() + QStringLiteral("IncassoPostel/");
    try {
        // The work folder of the previous choice goes first.
        QDir(cartella).removeRecursively();
        // Names ending in "/" are folders and cannot be read as files. With the entries "a/",
        // "a/x.txt" and "b/" only "a/x.txt" remains, and the path returned is the work folder
        // followed by "a/x.txt".
        QStringList voci = tqSistema::VociZip(archivio);
        voci.removeIf([](const QString &v) { return v.endsWith(u'/'); });
        if (voci.isEmpty()) {
            tqSistema::Messaggio(QStringLiteral("L'archivio ") + archivio + QStringLiteral(" non contiene alcun file!"),
                                 tqSistema::vbCritical, windowTitle());
            return {};
        }
        tqSistema::LimitiZip limiti;
        // The same ceiling LeggiFile applies, so an entry within it here is not refused for its
        // size when read.
        limiti.byte = LimiteFile;
        limiti.suDisco = false;
        tqSistema::EstraiZip(cartella, archivio, QString(), limiti);
        return cartella + voci.constLast();
    } catch (const std::exception &e) {
        // Errors from listing and from unpacking both end here; the empty result makes Scegli
        // close the choice without a second message.
        tqSistema::Messaggio(QStringLiteral("Impossibile leggere l'archivio ") + archivio + QLatin1Char('!') + Acapo +
                                 CauseErrori::Eccezione(e),
                             tqSistema::vbCritical, windowTitle());
        return {};
    }
}

bool frmIncassoAutomaticoPostel::LeggiFile(const QString &percorso, QStringList &righe)
{
    QByteArray contenuto;
    QString motivo;
    if (!FileCondivisi::Leggi(percorso, LimiteFile, contenuto, &motivo)) {
        tqSistema::Messaggio(QStringLiteral("Impossibile leggere il file ") + percorso + QLatin1Char('!') + Acapo +
                                 motivo,
                             tqSistema::vbCritical, windowTitle());
        return false;
    }
    // A true result guarantees at least one line in righe, on which Scegli relies when it takes
    // the first.
    righe = FileIncassoPostel::Righe(contenuto);
    if (righe.isEmpty()) {
        tqSistema::Messaggio(QStringLiteral("Il file indicato ") + percorso + QStringLiteral(" è vuoto!"),
                             tqSistema::vbCritical, windowTitle());
        return false;
    }
    return true;
}

// Called after a choice and after a failed OK, with m_righe as its only input. It hides everything
// first, so boxes of an earlier preview do not stay beside the new ones.
void frmIncassoAutomaticoPostel::AnteprimaIncassi()
{
    NascondiElenchi();
    MostraAttesa(true);
    AnteprimaIncassoPostel a;
    try {
        a = Archivio().Anteprima(m_righe);
    } catch (const std::exception &e) {
        MostraAttesa(false);
        // Without a preview the user could not see what OK would collect, so the choice is dropped
        // and OK will answer that no file is selected.
        TerminaScelta();
        tqSistema::Messaggio(QStringLiteral("Errore durante la lettura dei dati!") + Acapo + CauseErrori::Eccezione(e),
                             tqSistema::vbCritical, windowTitle());
        return;
    }
    MostraAttesa(false);
    // With 0 invoices the caption says so and stays visible while its box is hidden, and
    // SchedaValidate will refuse OK. With 3 it reads "Saranno incassate le seguenti 3 fatture:".
    lNessunaFattura = a.numeroDaIncassare == 0;
    etcLabel[EtichettaIncassi]->setText(lNessunaFattura
                                            ? QStringLiteral("Nessuna fattura da incassare")
                                            : QStringLiteral("Saranno incassate le seguenti ") +
                                                  QString::number(a.numeroDaIncassare) + QStringLiteral(" fatture:"));
    etcLabel[EtichettaIncassi]->show();
    txtIncassi->setVisible(!lNessunaFattura);

    const bool gia = a.numeroGiaIncassate > 0;
    // Written even for a count of 0, since the next line then keeps it hidden.
    etcLabel[EtichettaIncassato]->setText(QStringLiteral("Le seguenti ") + QString::number(a.numeroGiaIncassate) +
                                          QStringLiteral(" fatture sono state già incassate:"));
    etcLabel[EtichettaIncassato]->setVisible(gia);
    txtIncassato->setVisible(gia);
    // The invoices whose payment the run cannot record, apart.
    const bool illeggibili = a.numeroDateIlleggibili > 0;
    txtIlleggibili->setPlainText(a.dateIlleggibili);
    etcLabel[EtichettaIlleggibili]->setVisible(illeggibili);
    txtIlleggibili->setVisible(illeggibili);
    // These two texts pass through the card's data, because their boxes are declared in
    // Definizioni.
    Frame()->aDati(DatoIncassi).Valore(a.daIncassare);
    Frame()->aDati(DatoIncassato).Valore(a.giaIncassate);
}

// The single way back to "no file". The folder goes too, so the next dialog starts from the home
// folder unless the card is reset first. Callers that still need the path for a message must copy
// it beforehand.
void frmIncassoAutomaticoPostel::TerminaScelta()
{
    etcLabel[EtichettaFile]->clear();
    cFileIncasso.clear();
    cCartellaIncasso.clear();
    m_righe.clear();
    NascondiElenchi();
    repaint();
}

void frmIncassoAutomaticoPostel::NascondiElenchi()
{
    // The file caption and the waiting notice are left out: each has its own moment to change.
    for (int n : {EtichettaIncassi, EtichettaIncassato, EtichettaIlleggibili})
        etcLabel[n]->hide();
    txtIncassi->hide();
    txtIncassato->hide();
    txtIlleggibili->hide();
}

void frmIncassoAutomaticoPostel::MostraAttesa(bool visibile)
{
    etcLabel[EtichettaAttesa]->setVisible(visibile);
    if (visibile) {
        // The archive call that follows blocks the event loop, so the notice has to be painted
        // now. User input is held back meanwhile, so a click cannot start a second choice or
        // another OK from inside this one.
        etcLabel[EtichettaAttesa]->repaint();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
}

// ---- The postal bank's online service ---------------------------------------------------

void frmIncassoAutomaticoPostel::LinkPoste()
{
    // Trimmed, so an address made of blanks counts as missing.
    QString indirizzo =
        Impostazioni::LeggiTesto(ImpostazioniPostelInstallazione::Chiave(), NomeIndirizzoBancoPosta).trimmed();
    if (indirizzo.isEmpty()) {
        tqSistema::Messaggio(QStringLiteral("Manca l'indirizzo dei servizi online BancoPosta: impostare il valore \"") +
                                 NomeIndirizzoBancoPosta +
                                 QStringLiteral("\" della sezione \"Postel\" delle impostazioni del programma."),
                             tqSistema::vbExclamation, windowTitle());
        return;
    }
    // An address typed without a scheme gets https; one that already has its own, http included,
    // is kept as written.
    if (!indirizzo.contains(QStringLiteral("://")))
        indirizzo.prepend(QStringLiteral("https://"));
    (void)MainModulo::Servizi().ApriCollegamento(QUrl(indirizzo));
}
