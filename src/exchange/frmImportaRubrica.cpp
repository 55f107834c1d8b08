/*
 * Takes the path of a Tirpel file, typed or picked, and hands it to an importer working on the
 * database of the company in line. OK goes through Conferma, which checks the path and calls
 * ImportaRagioniSociali; that method opens the company connection, runs the import, closes the
 * connection and then reports the outcome. The file filter and the error texts come from
 * frmImportaTirpel, so a change to them there shows here too. The import runs synchronously inside
 * the click on OK.
 */
#include "exchange/frmImportaRubrica.h"

#include "common/CauseErrori.h"
#include "common/Errore.h"
#include "common/FileAllegati.h"
#include "common/tqGestioneTabelle.h"
#include "common/tqSistema.h"
#include "database/mDittaInLinea.h"
#include "exchange/ImportazioneTirpel.h"
#include "exchange/frmImportaTirpel.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tg = tqGestioneTabelle;

const QString frmImportaRubrica::Titolo = QStringLiteral("Importazione Rubrica Tirpel");
const QString frmImportaRubrica::MessaggioSuccesso = QStringLiteral("Operazione eseguita con successo!");

// Passing explicit flags replaces Qt's default set, leaving a title bar and a close button on a
// window of fixed size. The widgets have this dialog as parent, directly or through its layout, so
// Qt deletes them with it.
frmImportaRubrica::frmImportaRubrica(QWidget *proprietario)
    : QDialog(proprietario,
              Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmImportaRubrica"));
    setWindowTitle(Titolo);

    etcLabel0 = new QLabel(QStringLiteral("Archivio Tirpel da importare"), this);
    etcLabel0->setObjectName(QStringLiteral("etcLabel0"));
    txtSource = new QLineEdit(this);
    txtSource->setObjectName(QStringLiteral("txtSource"));
    txtSource->setMinimumWidth(360);
    cmdSfoglia = new QPushButton(QStringLiteral("&Sfoglia"), this);
    cmdSfoglia->setObjectName(QStringLiteral("cmdSfoglia"));
    cmdSfoglia->setAutoDefault(false);
    const char *testi[2] = {"&OK", "&Annulla"};
    for (int i = 0; i < 2; ++i) {
        cmdButton[i] = new QPushButton(QString::fromLatin1(testi[i]), this);
        cmdButton[i]->setObjectName(QStringLiteral("cmdButton%1").arg(i));
        // With autoDefault off, a focused Annulla does not take over the Enter key: Enter still
        // presses OK, the default button set below.
        cmdButton[i]->setAutoDefault(false);
    }
    cmdButton[0]->setDefault(true);
    etcAttesa = new QLabel(QStringLiteral("Attendere prego, importazione in corso..."), this);
    etcAttesa->setObjectName(QStringLiteral("etcAttesa"));
    QFont f = etcAttesa->font();
    f.setPointSize(18);
    etcAttesa->setFont(f);
    etcAttesa->setAlignment(Qt::AlignCenter);
    etcAttesa->setWordWrap(true);
    etcAttesa->hide();

    auto *griglia = new QGridLayout;
    griglia->addWidget(etcLabel0, 0, 0, 1, 2);
    griglia->addWidget(txtSource, 1, 0);
    griglia->addWidget(cmdSfoglia, 1, 1);
    auto *pulsanti = new QHBoxLayout;
    pulsanti->addStretch(1);
    pulsanti->addWidget(cmdButton[0]);
    pulsanti->addWidget(cmdButton[1]);
    auto *principale = new QVBoxLayout(this);
    principale->addLayout(griglia);
    principale->addWidget(etcAttesa);
    principale->addStretch(1);
    principale->addLayout(pulsanti);
    // Must follow the filling of the layouts. etcAttesa is hidden at this point, so it does not
    // count in the size.
    setFixedSize(sizeHint());

    connect(cmdSfoglia, &QPushButton::clicked, this, [this] { Sfoglia(); });
    connect(cmdButton[0], &QPushButton::clicked, this, [this] { Conferma(); });
    connect(cmdButton[1], &QPushButton::clicked, this, &QDialog::reject);
}

frmImportaRubrica::~frmImportaRubrica() = default;

void frmImportaRubrica::Sfoglia()
{
    const QString scelto = FileAllegati::ScegliFile(this, frmImportaTirpel::FiltroFile);
    if (!scelto.isEmpty())
        txtSource->setText(scelto);
}

void frmImportaRubrica::Conferma()
{
    const QString percorso = txtSource->text();
    const QFileInfo info(percorso);
    // isFile() is false for a folder as well as for a missing path, so both stop here with the
    // window still open.
    if (percorso.isEmpty() || !info.isFile()) {
        tqSistema::Messaggio(frmImportaTirpel::MessaggioFileMancante, tqSistema::vbOKOnly, QString());
        txtSource->setFocus();
        return;
    }
    if (info.suffix().toUpper() != QLatin1String("DBF") &&
        !info.completeBaseName().toUpper().startsWith(QLatin1String("TIRVO")) &&
        info.fileName().toUpper() != QLatin1String("TIRPEL.MDB")) {
        tqSistema::Messaggio(frmImportaTirpel::MessaggioFileNonValido, tqSistema::vbOKOnly, QString());
        txtSource->setFocus();
        return;
    }
    // The import catches its exceptions itself, so accept() follows a failed run too: the Accepted
    // result means that the run was made, not that it succeeded.
    ImportaRagioniSociali();
    accept();
}

void frmImportaRubrica::ImportaRagioniSociali()
{
    for (QWidget *w : std::initializer_list<QWidget *>{etcLabel0, txtSource, cmdSfoglia, cmdButton[0], cmdButton[1]})
        w->setEnabled(false);
    etcAttesa->show();
    // Paints the waiting label before the import blocks the event loop. User input is held back
    // meanwhile, so no click can start a second run from here.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    QString motivo;
    bool riuscita = false;
    try {
        // A failed opening is thrown inside the try, so it ends in the same error message as a
        // failed import.
        if (!tg::ApriDatabase(tg::PercorsoAzienda, mDittaInLinea::NomeDatabaseAzienda,
                              mDittaInLinea::ConnessioneAzienda))
            throw Errore(CodiciErrore::ErroreDatabase, QStringLiteral("Impossibile aprire l'archivio dell'azienda."));
        (void)ImportazioneTirpel::ImportaRagioniSociali(tg::ConnessioniAperte(mDittaInLinea::ConnessioneAzienda),
                                                        QFileInfo(txtSource->text()).absoluteFilePath());
        // Reached only when nothing was thrown; otherwise the flag stays false and motivo holds
        // the reason.
        riuscita = true;
    } catch (const std::exception &e) {
        motivo = CauseErrori::Eccezione(e);
    }
    // The test covers the case where the opening itself failed and there is no connection to
    // close.
    if (tg::DatabaseAperto(mDittaInLinea::ConnessioneAzienda))
        tg::ChiudiDatabase(mDittaInLinea::ConnessioneAzienda, false);
    etcAttesa->hide();
    if (riuscita)
        tqSistema::Messaggio(MessaggioSuccesso, tqSistema::vbInformation, Titolo);
    else
        tqSistema::Messaggio(frmImportaTirpel::MessaggioErrore + QStringLiteral("\r\n") + motivo, tqSistema::vbCritical,
                             Titolo);
}
