// The document customisations of the company in line, offscreen, on a real
// company database and company folder: the texts, the logo's working copy
// and its file dialog (scripted), saving with the session cache.
#include "support/AziendaCompleta.h"
#include "support/FinestraDiProva.h"

#include "common/Percorsi.h"
#include "companies/frmDatiStudio.h"
#include "framework/tqExplorerBar.h"
#include "support/RaccoltaProve.h"

#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace tst_datistudio {

using namespace AziendaDiProva;
namespace md = mDittaInLinea;

namespace {

// A small picture in a format Qt writes.
QByteArray immagine(const char *formato, QColor colore)
{
    // The format name given to save decides the encoding, so the same colour saved as "BMP" and as
    // "PNG" gives different bytes. Tests compare these bytes with files on disk, and use a
    // different colour for the old and the new picture so that one cannot pass for the other.
    QImage i(8, 6, QImage::Format_RGB32);
    i.fill(colore);
    QByteArray b;
    QBuffer buffer(&b);
    buffer.open(QIODevice::WriteOnly);
    i.save(&buffer, formato);
    return b;
}

// A 1x1 GIF (Qt reads GIF but does not write it).
QByteArray gif()
{
    static const unsigned char dati[] = {0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x01, 0x00, 0x01, 0x00, 0x80,
                                         0x00, 0x00, 0xff, 0xff, 0xff, 0x00, 0x00, 0x00, 0x21, 0xf9, 0x04,
                                         0x01, 0x00, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x01,
                                         0x00, 0x01, 0x00, 0x00, 0x02, 0x02, 0x44, 0x01, 0x00, 0x3b};
    // The length is given explicitly because the data contains zero bytes, at which the
    // constructor taking only a pointer would stop.
    return QByteArray(reinterpret_cast<const char *>(dati), sizeof dati);
}

// Gives an empty array both for an empty file and for one that cannot be opened. A missing file
// therefore shows up as a failed comparison with a picture's bytes, while tests about absence
// itself ask QFile::exists.
QByteArray leggi(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Every test runs on a company built by init and torn down by cleanup, and opens the card through
// apri. Contents of the record and of the company folder are prepared before apri when the card
// has to load them, and after it when only the save has to meet them. What the card did is then
// read from the messages collected by m_az, the database and the logo files.
class TestDatiStudio : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void lunghezze_data();
    void lunghezze();
    void caricamentoESalvataggio();
    void schedaFirma();
    void sceltaLogo_data();
    void sceltaLogo();
    void logoDelProgramma();
    void copiaSvuotataAlCaricamento();
    void salvataggioFallito_data();
    void salvataggioFallito();

private:
    frmDatiStudio *apri();
    // The file name is appended directly, so cartella() has to end with a separator.
    QString logoAzienda() const { return m_az->cartella() + QStringLiteral("LOGO.IMG"); }
    // Has to outlive the window, which works on this company's database and folder. Declared
    // before m_f, so it is also destroyed after it.
    std::unique_ptr<AziendaCompleta> m_az;
    // The company session of the test stands in for the main window's side.
    std::unique_ptr<FinestraDiProva<frmDatiStudio>> m_f;
    // The file chooser in place before init set the scripted one; cleanup puts it back.
    frmDatiStudio::SceltaFile m_scelta;
    QStringList m_richieste; // what the file dialog was asked
    QString m_file;          // what it answers
};

// The company comes first, since the window driver shares its environment instead of making one.
// Resetting m_richieste and m_file keeps one data row from seeing the requests or the answer of
// the row before.
void TestDatiStudio::init()
{
    m_az = std::make_unique<AziendaCompleta>();
    m_az->pagina(QStringLiteral("mnuDatiStudio.HTM"));
    m_f =
        std::make_unique<FinestraDiProva<frmDatiStudio>>(nullptr, FinestraDiProva<frmDatiStudio>::Ambiente::Condiviso);
    m_richieste.clear();
    m_file.clear();
    // The function reads m_file when it is called, not when it is installed, so a test may choose
    // the answer after the window is open. Each call adds three entries to m_richieste: title,
    // folder and filter, in this order.
    m_scelta = frmDatiStudio::ImpostaSceltaFile(
        [this](QWidget *, const QString &titolo, const QString &cartella, const QString &filtro) {
            m_richieste << titolo << cartella << filtro;
            return m_file;
        });
}

// The window goes before the company it works on. The scripted chooser captures this object, so it
// is replaced by the earlier one before the test ends.
void TestDatiStudio::cleanup()
{
    m_f.reset();
    // A failed check returns from the test at once and may leave windows open. They are deleted
    // here, while the company still exists.
    for (QWidget *w : QApplication::topLevelWidgets())
        delete w;
    frmDatiStudio::ImpostaSceltaFile(m_scelta);
    m_az.reset();
}

// Opens the card and waits until it has started; nullptr means that it did not, so callers check
// the result before using it.
frmDatiStudio *TestDatiStudio::apri()
{
    // Messages are cleared before the window is made, so a later check for an empty list also
    // covers what was said while loading.
    m_az->a().servizi.azzera();
    auto *w = m_f->crea();
    // Closing then destroys the window, and the tests recognise a finished save by m_f->finestra()
    // becoming null. A pointer returned by apri must not be used after that.
    w->setAttribute(Qt::WA_DeleteOnClose);
    m_f->mostra();
    return m_f->attendiAvvio() ? w : nullptr;
}

// The first and the last footer stand for the four, and the titles, heading and first line each
// have a row of their own.
void TestDatiStudio::lunghezze_data()
{
    QTest::addColumn<QString>("controllo");
    QTest::addColumn<int>("massimo");
    QTest::newRow("fattura") << "txtFattura" << 20;
    QTest::newRow("nota di credito") << "txtNotaCredito" << 20;
    QTest::newRow("pro forma") << "txtProForma" << 20;
    QTest::newRow("intestazione") << "txtIntestazione" << 40;
    QTest::newRow("prima riga") << "txtPrima" << 60;
    QTest::newRow("rigo 1") << "txtRigo1" << 120;
    QTest::newRow("rigo 4") << "txtRigo4" << 120;
}

// Titles stop at 20 characters, the heading at 40, the first line at 60,
// each footer at 120, although the columns hold more.
void TestDatiStudio::lunghezze()
{
    QFETCH(QString, controllo);
    QFETCH(int, massimo);
    auto *w = apri();
    QVERIFY(w);
    auto *t = m_f->controllo<QLineEdit>(controllo);
    // The page is selected first, because a box on a hidden page cannot take the keyboard focus.
    m_f->frame()->SchedaInput(0);
    t->setFocus();
    // Selecting everything makes the typing replace the loaded text. Otherwise a title such as
    // "Parcella" would take up 8 of its 20 characters.
    t->selectAll();
    // Types five characters more than allowed: for txtFattura 25 are sent and 20 have to remain.
    QTest::keyClicks(t, QString(massimo + 5, QLatin1Char('x')));
    QCOMPARE(t->text().size(), massimo);
}

void TestDatiStudio::caricamentoESalvataggio()
{
    // Written before the card opens, because the card reads the record while it starts. The
    // signature has a line break and an accented letter, to prove that both survive the loading.
    Esegui(m_az->file(), QStringLiteral("UPDATE DatiStudio SET Piede1 = 'Via Roma 1', FirmaEMail = ?"),
           {QStringLiteral("Studio Rossi\nForlì")});
    auto *w = apri();
    QVERIFY(w);
    QCOMPARE(m_f->controllo<QLineEdit>(QStringLiteral("txtFattura"))->text(), QStringLiteral("Parcella"));
    QCOMPARE(m_f->controllo<QLineEdit>(QStringLiteral("txtNotaCredito"))->text(), QStringLiteral("Nota di credito"));
    QCOMPARE(m_f->controllo<QLineEdit>(QStringLiteral("txtRigo1"))->text(), QStringLiteral("Via Roma 1"));
    // A footer left unset is shown as an empty box; QCOMPARE treats null and empty strings as
    // equal.
    QCOMPARE(m_f->controllo<QLineEdit>(QStringLiteral("txtRigo2"))->text(), QString());
    QCOMPARE(m_f->controllo<QPlainTextEdit>(QStringLiteral("txtFirmaEMail"))->toPlainText(),
             QStringLiteral("Studio Rossi\nForlì"));
    // The logo and its button show only while the box is ticked.
    auto *logo = m_f->controllo<QCheckBox>(QStringLiteral("chkLogo"));
    auto *cambia = m_f->controllo<QPushButton>(QStringLiteral("cmdLogo"));
    QVERIFY(!logo->isChecked());
    // isHidden tells whether the widget itself was hidden. isVisible would also be false when only
    // its page is not the one shown, and would prove nothing here.
    QVERIFY(m_f->controllo<QLabel>(QStringLiteral("imgLogo"))->isHidden() && cambia->isHidden());
    logo->setChecked(true);
    QVERIFY(!m_f->controllo<QLabel>(QStringLiteral("imgLogo"))->isHidden() && !cambia->isHidden());

    m_f->controllo<QLineEdit>(QStringLiteral("txtFattura"))->setText(QStringLiteral("Fattura"));
    m_f->controllo<QLineEdit>(QStringLiteral("txtNotaCredito"))->setText(QStringLiteral("Nota"));
    m_f->controllo<QLineEdit>(QStringLiteral("txtProForma"))->setText(QStringLiteral("Pro forma"));
    m_f->controllo<QLineEdit>(QStringLiteral("txtIntestazione"))->setText(QStringLiteral("Descrizione"));
    m_f->controllo<QLineEdit>(QStringLiteral("txtPrima"))->setText(QStringLiteral("Prima"));
    m_f->controllo<QLineEdit>(QStringLiteral("txtRigo4"))->setText(QStringLiteral("Ultimo rigo"));
    m_f->controllo<QPlainTextEdit>(QStringLiteral("txtFirmaEMail"))->setPlainText(QStringLiteral("Saluti"));
    // Set to the opposite of the ticked box, so that the true found at the end can only come from
    // the save.
    md::ValoreSessione(QStringLiteral("StampaLogo"), false);
    m_f->frame()->Conferma();
    QCOMPARE(m_az->a().testi(), QStringList());
    // The window is deleted from the event loop after closing, so its end has to be waited for.
    QTRY_VERIFY(!m_f->finestra());

    // A column name cannot be bound as a parameter, so it is put into the statement's text.
    const auto ds = [this](const char *campo) {
        return m_az->valore(QStringLiteral("SELECT %1 FROM DatiStudio").arg(QLatin1String(campo)));
    };
    QCOMPARE(ds("DescrizioneDocumento").toString(), QStringLiteral("Fattura"));
    QCOMPARE(ds("DescrizioneDocumentoNC").toString(), QStringLiteral("Nota"));
    QCOMPARE(ds("DescrizioneDocumentoPF").toString(), QStringLiteral("Pro forma"));
    QCOMPARE(ds("IntestazioneColonna1").toString(), QStringLiteral("Descrizione"));
    QCOMPARE(ds("PrimaRigaInFattura").toString(), QStringLiteral("Prima"));
    // Piede1 was loaded but not edited; the save has to write it back unchanged beside the edited
    // fields.
    QCOMPARE(ds("Piede1").toString(), QStringLiteral("Via Roma 1"));
    QCOMPARE(ds("Piede4").toString(), QStringLiteral("Ultimo rigo"));
    QCOMPARE(ds("FirmaEMail").toString(), QStringLiteral("Saluti"));
    QCOMPARE(ds("StampaLogo").toInt(), 1);
    // The cached titles and the session value follow at once.
    QCOMPARE(md::TitoloFattura(), QStringLiteral("Fattura"));
    QCOMPARE(md::TitoloFatturaSezionale(), QStringLiteral("Fattura"));
    QCOMPARE(md::TitoloNotaCredito(), QStringLiteral("Nota"));
    QCOMPARE(md::TitoloProForma(), QStringLiteral("Pro forma"));
    QCOMPARE(md::TitoloIntegrazione(), QStringLiteral("Fattura di Integrazione"));
    QCOMPARE(md::ValoriSessione(QStringLiteral("StampaLogo")).toBool(), true);
}

void TestDatiStudio::schedaFirma()
{
    auto *w = apri();
    QVERIFY(w);
    m_f->frame()->SchedaInput(2);
    // Asks the window for its own focus widget rather than the application's, so the result does
    // not depend on the window being active.
    QCOMPARE(w->focusWidget(), m_f->frame()->ButtonANNULLA());
}

// Name and content vary separately. "logo.JPG" passes whatever its case, "logo.jpeg" is refused
// although its content is a good JPEG, and "logo.bmp" holding a PNG is refused although its name
// is right.
void TestDatiStudio::sceltaLogo_data()
{
    QTest::addColumn<QString>("nome");
    QTest::addColumn<QByteArray>("contenuto");
    QTest::addColumn<bool>("accettato");
    QTest::newRow("jpg maiuscolo") << "logo.JPG" << immagine("JPEG", Qt::red) << true;
    QTest::newRow("bmp") << "logo.bmp" << immagine("BMP", Qt::blue) << true;
    QTest::newRow("gif") << "logo.gif" << gif() << true;
    QTest::newRow("jpeg") << "logo.jpeg" << immagine("JPEG", Qt::red) << false;
    QTest::newRow("png") << "logo.png" << immagine("PNG", Qt::red) << false;
    QTest::newRow("non immagine") << "logo.bmp" << QByteArray("non sono un'immagine") << false;
    QTest::newRow("png con nome bmp") << "logo.bmp" << immagine("PNG", Qt::red) << false;
}

// "Cambia" asks for a picture in the user's home; a name or a content that
// is not a BMP, JPEG or GIF picture is refused before it replaces the
// working copy.
void TestDatiStudio::sceltaLogo()
{
    QFETCH(QString, nome);
    QFETCH(QByteArray, contenuto);
    QFETCH(bool, accettato);
    // Green is used by no offered picture, so finding these bytes later means that nothing was
    // replaced. The file has to exist before apri, which makes the working copy from it.
    const QByteArray precedente = immagine("BMP", Qt::green);
    AmbienteAziende::scriviFile(logoAzienda(), precedente);
    auto *w = apri();
    QVERIFY(w);
    QCOMPARE(leggi(w->CopiaLogo()), precedente);
    QVERIFY(!m_f->controllo<QLabel>(QStringLiteral("imgLogo"))->pixmap().isNull());
    m_file = m_az->a().cartelle.radice() + nome;
    AmbienteAziende::scriviFile(m_file, contenuto);

    // The button is hidden until the box is ticked, so the tick comes before the click.
    m_f->controllo<QCheckBox>(QStringLiteral("chkLogo"))->setChecked(true);
    QTest::mouseClick(m_f->controllo<QPushButton>(QStringLiteral("cmdLogo")), Qt::LeftButton);
    // Exactly three entries also prove that the dialog was asked only once.
    QCOMPARE(m_richieste, (QStringList{"Logo su Fattura", QDir::homePath(), "Immagini (*.bmp;*.jpg;*.gif)"}));
    if (accettato) {
        QCOMPARE(m_az->a().testi(), QStringList());
        QCOMPARE(leggi(w->CopiaLogo()), contenuto);
    } else {
        QCOMPARE(m_az->a().testi(), QStringList{"Formato del file non valido!\r\nVerificare che il file sia di formato "
                                                "Immagini (*.bmp;*.jpg;*.gif)"});
        QCOMPARE(m_az->a().servizi.messaggi.first().stile, 16);
        QCOMPARE(leggi(w->CopiaLogo()), precedente);
    }
    // The company's logo changes only when the card is saved.
    QCOMPARE(leggi(logoAzienda()), precedente);
    m_f->frame()->Conferma();
    QTRY_VERIFY(!m_f->finestra());
    // After a refused choice the card can still be saved, and the save keeps the earlier logo.
    QCOMPARE(leggi(logoAzienda()), accettato ? contenuto : precedente);
    // The save goes through a ".nuovo" file beside the logo, and that file must not stay behind
    // once it succeeded.
    QVERIFY(!QFile::exists(logoAzienda() + QStringLiteral(".nuovo")));
}

// A company without a logo of its own shows the program's and stores it at
// its first save, also with the logo not printed; its own logo wins.
void TestDatiStudio::logoDelProgramma()
{
    const QByteArray programma = immagine("JPEG", Qt::red);
    AmbienteAziende::scriviFile(m_az->a().cartelle.programma() + QStringLiteral("LOGO.IMG"), programma);
    auto *w = apri();
    QVERIFY(w);
    QCOMPARE(leggi(w->CopiaLogo()), programma);
    // Read by its content whatever the name.
    QVERIFY(!m_f->controllo<QLabel>(QStringLiteral("imgLogo"))->pixmap().isNull());
    m_f->frame()->Conferma();
    QTRY_VERIFY(!m_f->finestra());
    // Nothing was chosen and the box was not touched, so the stored logo comes from the working
    // copy filled at loading.
    QCOMPARE(leggi(logoAzienda()), programma);

    const QByteArray proprio = immagine("BMP", Qt::blue);
    AmbienteAziende::scriviFile(logoAzienda(), proprio);
    // The first window has been destroyed, so w has to be taken again. Both folders now hold a
    // logo, red for the program and blue for the company, and the blue one has to be loaded.
    w = apri();
    QVERIFY(w);
    QCOMPARE(leggi(w->CopiaLogo()), proprio);
}

// The working copy is emptied at every load: with no logo anywhere, a
// picture chosen before is neither shown nor stored.
void TestDatiStudio::copiaSvuotataAlCaricamento()
{
    auto *w = apri();
    QVERIFY(w);
    QVERIFY(m_f->controllo<QLabel>(QStringLiteral("imgLogo"))->pixmap().isNull());
    m_file = m_az->a().cartelle.radice() + QStringLiteral("altro.bmp");
    AmbienteAziende::scriviFile(m_file, immagine("BMP", Qt::blue));
    // Called directly because the button is hidden while the box is not ticked.
    w->CambiaLogo();
    QVERIFY(QFile::exists(w->CopiaLogo()));
    QVERIFY(!m_f->controllo<QLabel>(QStringLiteral("imgLogo"))->pixmap().isNull());

    qint32 id = 0;
    QString intestazione;
    quint8 scheda = 1;
    // Loads the card again in the window already open, as a second load would find it with a
    // picture chosen. The local variables only serve as arguments; the test does not look at them.
    w->SchedaCarica(m_f->frame()->aDatis(), id, intestazione, scheda);
    QVERIFY(!QFile::exists(w->CopiaLogo()));
    QVERIFY(m_f->controllo<QLabel>(QStringLiteral("imgLogo"))->pixmap().isNull());
    m_f->frame()->Conferma();
    QTRY_VERIFY(!m_f->finestra());
    // Saving with no working copy must not create a logo file in the company folder.
    QVERIFY(!QFile::exists(logoAzienda()));
}

// The three rows break the save at different points: the record to update is gone, the new logo
// cannot be written, or the changes are accepted and then refused at the commit.
void TestDatiStudio::salvataggioFallito_data()
{
    QTest::addColumn<QString>("guasto");
    QTest::addColumn<QString>("causa");
    QTest::newRow("senza DatiStudio") << "riga"
                                      << "La tabella DatiStudio dell'azienda non contiene i dati dell'azienda.";
    QTest::newRow("logo non scrivibile") << "logo"
                                         << "Impossibile scrivere il logo dell'azienda";
    // The database refuses the transaction only at its commit.
    QTest::newRow("conferma rifiutata") << "conferma"
                                        << "";
}

// A failed save is told with its cause, keeps the card open with what was
// typed, leaves the company's record and its logo as they were and the
// caches unchanged.
void TestDatiStudio::salvataggioFallito()
{
    QFETCH(QString, guasto);
    QFETCH(QString, causa);
    const QByteArray vecchio = immagine("BMP", Qt::green);
    AmbienteAziende::scriviFile(logoAzienda(), vecchio);
    auto *w = apri();
    QVERIFY(w);
    // The fault is set up after the card has loaded, so that it opens normally and only the save
    // meets it.
    if (guasto == QLatin1String("riga")) {
        Esegui(m_az->file(), QStringLiteral("DELETE FROM DatiStudio"));
    } else if (guasto == QLatin1String("logo")) {
        // A folder, not empty, takes the name of the file the save needs, so the write fails
        // whatever rights the user running the test has.
        QVERIFY(QDir().mkpath(logoAzienda() + QStringLiteral(".nuovo/occupato")));
    } else {
        // A deferred relation left broken by the row's change.
        Esegui(m_az->file(), QStringLiteral("CREATE TABLE ProvaPadre (ID INTEGER PRIMARY KEY)"));
        Esegui(m_az->file(), QStringLiteral("CREATE TABLE ProvaFiglio (IDPadre INTEGER REFERENCES ProvaPadre(ID) "
                                            "DEFERRABLE INITIALLY DEFERRED)"));
        // Updating the record inserts a child row pointing to parent 999, which does not exist.
        // Because the relation is deferred, SQLite accepts the UPDATE and refuses only the COMMIT.
        // This works only on a connection that enforces foreign keys.
        Esegui(m_az->file(), QStringLiteral("CREATE TRIGGER ProvaGuasto AFTER UPDATE ON DatiStudio BEGIN "
                                            "INSERT INTO ProvaFiglio VALUES (999); END"));
    }
    m_file = m_az->a().cartelle.radice() + QStringLiteral("nuovo.jpg");
    AmbienteAziende::scriviFile(m_file, immagine("JPEG", Qt::red));
    w->CambiaLogo();
    m_f->controllo<QLineEdit>(QStringLiteral("txtFattura"))->setText(QStringLiteral("Fattura nuova"));
    m_f->controllo<QCheckBox>(QStringLiteral("chkLogo"))->setChecked(true);
    // Taken after the fault was set up, so that the deleted row or the added tables do not count
    // as changes made by the save.
    const QStringList prima = AmbienteAziende::contenuto(m_az->file());
    const QString titoloPrima = md::TitoloFattura();
    // Differs from the ticked box, so a session value updated before the save had succeeded would
    // show up as true.
    md::ValoreSessione(QStringLiteral("StampaLogo"), false);

    m_f->frame()->Conferma();
    QCOMPARE(m_az->a().servizi.messaggi.size(), 1);
    const QString testoMessaggio = m_az->a().testi().first();
    QVERIFY2(testoMessaggio.startsWith(QStringLiteral("Impossibile salvare le personalizzazioni dell'azienda.\r\n")),
             qPrintable(testoMessaggio));
    QVERIFY2(testoMessaggio.contains(causa), qPrintable(testoMessaggio));
    QVERIFY(m_f->finestra() && m_f->finestra()->isVisible());
    QCOMPARE(m_f->controllo<QLineEdit>(QStringLiteral("txtFattura"))->text(), QStringLiteral("Fattura nuova"));
    QCOMPARE(AmbienteAziende::contenuto(m_az->file()), prima);
    QCOMPARE(leggi(logoAzienda()), vecchio);
    // The chosen picture is kept too, so that another confirmation can still store it.
    QVERIFY(QFile::exists(w->CopiaLogo()));
    QCOMPARE(md::TitoloFattura(), titoloPrima);
    QCOMPARE(md::ValoriSessione(QStringLiteral("StampaLogo")).toBool(), false);
    // In the "logo" row the ".nuovo" folder is the obstacle made by the test itself, so only the
    // other rows can ask that nothing is left there.
    if (guasto != QLatin1String("logo"))
        QVERIFY(!QFile::exists(logoAzienda() + QStringLiteral(".nuovo")));
}

PROVA_MAIN(TestDatiStudio)
} // namespace tst_datistudio

#include "tst_datistudio.moc"
