/*
 * Asks for a Tirpel file and a two-digit code, then imports from it into the database of the
 * company in line. Conferma checks the input and picks one of two routes by file name: the
 * TIRPEL.MDB archive is passed as a full path, any other accepted file as its folder plus a code.
 * Esegui serves both routes: it swaps the input widgets for waiting labels, opens the connection,
 * runs the importer, shows the outcome and closes the connection. While the importer runs, it
 * reports its progress through Avanzamento.
 */
#include "exchange/frmImportaTirpel.h"

#include "common/CauseErrori.h"
#include "common/Errore.h"
#include "common/FileAllegati.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "database/mDittaInLinea.h"
#include "exchange/ImportazioneTirpel.h"
#include "exchange/RegoleTirpel.h"
#include "framework/cDato.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tg = tqGestioneTabelle;

// Descriptions and pattern lists alternate, separated by "|", with ";" between patterns. Each name
// is listed in three spellings because a file system may tell letter cases apart; a name in
// another mix of cases can still be typed, since Conferma compares in upper case.
const QString frmImportaTirpel::FiltroFile =
    QStringLiteral("Tirpel Windows (Tirpel.MDB)|TIRPEL.MDB;Tirpel.mdb;tirpel.mdb|"
                   "Rubrica Tirpel MS-Dos (Tirvo*.dbf)|TIRVO*.DBF;Tirvo*.dbf;tirvo*.dbf");
const QString frmImportaTirpel::MessaggioFileMancante = QStringLiteral("Non esiste il file specificato!");
const QString frmImportaTirpel::MessaggioFileNonValido =
    QStringLiteral("Il file specificato non è un file Tirpel valido!");
const QString frmImportaTirpel::MessaggioCodiceMancante = QStringLiteral("Occorre specificare un codice azienda!");
const QString frmImportaTirpel::MessaggioSuccesso =
    QStringLiteral("Importazione eseguita con successo! Verificare la rubrica anagrafica.");
// Names no cause: Esegui, like frmImportaRubrica, adds the reason on a new line.
const QString frmImportaTirpel::MessaggioErrore =
    QStringLiteral("Si è verificato un errore durante l'importazione: l'operazione viene annullata!");

namespace {

const QString CrLf = QStringLiteral("\r\n");

// A point size above 0 makes a waiting label: larger, centred, wrapped and hidden until Esegui
// shows it. With the default 0 the label is a plain caption, visible from the start.
QLabel *Etichetta(QWidget *p, const QString &nome, const QString &testo, int punti = 0)
{
    auto *l = new QLabel(testo, p);
    l->setObjectName(nome);
    if (punti > 0) {
        QFont f = l->font();
        f.setPointSize(punti);
        l->setFont(f);
        l->setAlignment(Qt::AlignCenter);
        l->setWordWrap(true);
        l->hide();
    }
    return l;
}

QPushButton *Pulsante(QWidget *p, const QString &nome, const QString &testo)
{
    auto *b = new QPushButton(testo, p);
    b->setObjectName(nome);
    // Keeps Enter on the OK button, the one made default in the constructor, whichever button has
    // the focus.
    b->setAutoDefault(false);
    return b;
}

} // namespace

frmImportaTirpel::frmImportaTirpel(QWidget *proprietario)
    : QDialog(proprietario,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmImportaTirpel"));
    setWindowTitle(QStringLiteral("Importazione dati Tirpel"));

    etcLabel[0] = Etichetta(this, QStringLiteral("etcLabel0"), QStringLiteral("Archivio Tirpel da importare"));
    txtSource = new QLineEdit(this);
    txtSource->setObjectName(QStringLiteral("txtSource"));
    txtSource->setMinimumWidth(360);
    cmdSfoglia = Pulsante(this, QStringLiteral("cmdSfoglia"), QStringLiteral("&Sfoglia"));
    etcLabel[1] = Etichetta(this, QStringLiteral("etcLabel1"), QStringLiteral("Codice studio"));
    txtStudio = new QLineEdit(this);
    txtStudio->setObjectName(QStringLiteral("txtStudio"));
    m_datoStudio = new cDato(this);
    m_datoStudio->ControlloAssociato(txtStudio);
    m_datoStudio->TipoInput(cDato::InputCifre);
    // Two digits match the two characters that end a TIRVO table name, such as 02 in TIRVO02.
    m_datoStudio->LunghezzaMassima(2);
    cmdButton[0] = Pulsante(this, QStringLiteral("cmdButton0"), QStringLiteral("&OK"));
    cmdButton[0]->setDefault(true);
    cmdButton[1] = Pulsante(this, QStringLiteral("cmdButton1"), QStringLiteral("&Annulla"));
    etcAttesa =
        Etichetta(this, QStringLiteral("etcAttesa"), QStringLiteral("Attendere prego, importazione in corso..."), 18);
    // Starts with the same text as etcAttesa, but this is the label whose text Avanzamento
    // replaces during the run.
    etcInfo =
        Etichetta(this, QStringLiteral("etcInfo"), QStringLiteral("Attendere prego, importazione in corso..."), 12);

    auto *griglia = new QGridLayout;
    griglia->addWidget(etcLabel[0], 0, 0, 1, 2);
    griglia->addWidget(txtSource, 1, 0);
    griglia->addWidget(cmdSfoglia, 1, 1);
    griglia->addWidget(etcLabel[1], 2, 0, 1, 2);
    auto *codice = new QHBoxLayout;
    codice->addWidget(txtStudio);
    codice->addStretch(1);
    griglia->addLayout(codice, 3, 0, 1, 2);
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addStretch(1);
    pulsanti->addWidget(cmdButton[0]);
    pulsanti->addWidget(cmdButton[1]);
    auto *principale = new QVBoxLayout(this);
    principale->addLayout(griglia);
    principale->addWidget(etcAttesa);
    principale->addWidget(etcInfo);
    principale->addStretch(1);
    principale->addLayout(pulsanti);
    // Taken while the two waiting labels are hidden, so the size comes from the input rows and
    // buttons. The labels later have to fit in the room those rows leave.
    setFixedSize(sizeHint());

    connect(cmdSfoglia, &QPushButton::clicked, this, [this] { Sfoglia(); });
    // textChanged fires for typed text and for setText alike, so a path chosen with Sfoglia also
    // updates the code.
    connect(txtSource, &QLineEdit::textChanged, this, [this] { SorgenteCambiata(); });
    connect(cmdButton[0], &QPushButton::clicked, this, [this] { Conferma(); });
    connect(cmdButton[1], &QPushButton::clicked, this, &QDialog::reject);
}

frmImportaTirpel::~frmImportaTirpel() = default;

// Gives the code held in the name of a DOS table, or an empty string when the name is not of that
// kind. "/dati/tirvo07.dbf" has base "TIRVO07" and suffix "DBF", so the result is "07";
// "Tirpel.mdb" gives an empty string.
QString frmImportaTirpel::CodiceDaFile(const QString &percorso)
{
    const QFileInfo info(percorso);
    const QString base = info.completeBaseName().toUpper();
    if (info.suffix().toUpper() != QLatin1String("DBF") || !base.startsWith(QLatin1String("TIRVO")))
        return QString();
    return base.right(2);
}

void frmImportaTirpel::Sfoglia()
{
    const QString scelto = FileAllegati::ScegliFile(this, FiltroFile);
    if (scelto.isEmpty())
        return; // cancelled: the window stays as it was
    // This already runs SorgenteCambiata, so for a TIRVO table the code is filled in by the time
    // the focus moves to it.
    txtSource->setText(scelto);
    txtStudio->setFocus();
}

void frmImportaTirpel::SorgenteCambiata()
{
    const QString codice = CodiceDaFile(txtSource->text());
    // A path without a code leaves the box alone, so a code typed by hand survives a change to the
    // MDB archive.
    if (!codice.isEmpty())
        txtStudio->setText(codice);
}

void frmImportaTirpel::Conferma()
{
    // The path is kept as typed (the file system tells letter cases apart);
    // the name is recognised in any letter case.
    const QString percorso = txtSource->text();
    const QFileInfo info(percorso);
    // A folder fails isFile() just as a missing path does. Each failed check puts the focus on the
    // box to correct and leaves the window open.
    if (percorso.isEmpty() || !info.isFile()) {
        tqSistema::Messaggio(MessaggioFileMancante, tqSistema::vbOKOnly, QString());
        txtSource->setFocus();
        return;
    }
    const QString nomeFile = info.fileName().toUpper();
    const bool archivio = nomeFile == QLatin1String("TIRPEL.MDB");
    if (!archivio && info.suffix().toUpper() != QLatin1String("DBF") &&
        !info.completeBaseName().toUpper().startsWith(QLatin1String("TIRVO"))) {
        tqSistema::Messaggio(MessaggioFileNonValido, tqSistema::vbOKOnly, QString());
        txtSource->setFocus();
        return;
    }
    // The test is on the numeric value, so a code that counts as 0 is refused like a missing one.
    if (RegoleTirpel::ValoreNumerico(txtStudio->text()) == 0) {
        tqSistema::Messaggio(MessaggioCodiceMancante, tqSistema::vbOKOnly, QString());
        txtStudio->setFocus();
        return;
    }
    if (archivio) {
        Esegui(true, info.absoluteFilePath(), txtStudio->text());
    } else {
        // Whatever the name, the customer table read is TIRVO and the code
        // of its last two characters, in the file's folder.
        txtStudio->setText(info.completeBaseName().right(2).toUpper());
        // The importer gets the folder, ending in "/", and the code instead of the file:
        // "/dati/TIRVO07.DBF" becomes "/dati/" and "07".
        Esegui(false, info.absolutePath() + QLatin1Char('/'), txtStudio->text());
    }
    // Esegui reports a failure itself and returns normally, so the window closes as accepted after
    // a failed import as well.
    accept();
}

void frmImportaTirpel::Avanzamento(const QString &testo)
{
    etcInfo->setText(testo);
    // The import keeps the event loop from running, so without this call the new text would not be
    // painted. Excluding user input keeps clicks and keys from acting in the middle of the run.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Runs one import from opening to closing of the company connection. origine is the full path of
// the archive when archivio is true, otherwise the folder of the DOS tables with its final slash.
void frmImportaTirpel::Esegui(bool archivio, const QString &origine, const QString &codice)
{
    // Hiding the rows frees their space for the two large labels, as the window cannot grow. They
    // are not shown again, because Conferma closes the window next.
    for (QWidget *w : std::initializer_list<QWidget *>{etcLabel[0], etcLabel[1], txtSource, txtStudio, cmdSfoglia,
                                                       cmdButton[0], cmdButton[1]})
        w->hide();
    etcAttesa->show();
    etcInfo->show();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    ImportazioneTirpel::Esito esito;
    QString motivo;
    bool riuscita = false;
    try {
        if (!tg::ApriDatabase(tg::PercorsoAzienda, mDittaInLinea::NomeDatabaseAzienda,
                              mDittaInLinea::ConnessioneAzienda))
            throw Errore(CodiciErrore::ErroreDatabase, QStringLiteral("Impossibile aprire l'archivio dell'azienda."));
        tg::Connessione &db = tg::ConnessioniAperte(mDittaInLinea::ConnessioneAzienda);
        // Captures this window by pointer, which holds because the import is called while Esegui
        // is still running.
        const ImportazioneTirpel::Avanzamento avanzamento = [this](const QString &t) { Avanzamento(t); };
        esito = archivio ? ImportazioneTirpel::ImportaArchivioTirpel(db, origine, codice, avanzamento)
                         : ImportazioneTirpel::ImportaRubricaDos(db, origine, codice, avanzamento);
        // Set last, so an exception from the opening or from either importer leaves it false.
        riuscita = true;
    } catch (const std::exception &e) {
        motivo = CauseErrori::Eccezione(e);
    }

    if (riuscita) {
        QString testo = MessaggioSuccesso;
        // Collections matching several invoices do not make the import fail: the success message
        // lists them, one per line, for the user to settle.
        if (!esito.incassiAmbigui.isEmpty())
            testo += CrLf + CrLf +
                     QStringLiteral("Incassi non importati perché corrispondono a più fatture con lo stesso numero "
                                    "e anno:") +
                     CrLf + esito.incassiAmbigui.join(CrLf);
        tqSistema::Messaggio(testo, tqSistema::vbOKOnly, QString());
    } else {
        tqSistema::Messaggio(motivo.isEmpty() ? MessaggioErrore : MessaggioErrore + CrLf + motivo, tqSistema::vbOKOnly,
                             QString());
    }
    // The connection is closed after success and failure alike; the test skips it when the opening
    // failed.
    if (tg::DatabaseAperto(mDittaInLinea::ConnessioneAzienda))
        tg::ChiudiDatabase(mDittaInLinea::ConnessioneAzienda, false);
}
