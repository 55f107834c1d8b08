// The customer-groups window offscreen, driven by its controls' names and
// its frame: a new group and its members card, members added, moved and
// taken out, the delete refused while members remain, the printed list.
#include "support/AmbienteFinestre.h"
#include "support/AziendaGruppi.h"
#include "support/FinestraConAltroPc.h"

#include "common/tqGestioneAccessoMenu.h"
#include "customers/ArchivioGruppi.h"
#include "customers/frmGruppi.h"
#include "customers/frmGruppiF4.h"
#include "framework/PaginaMenu.h"
#include "framework/RegistroFinestreCaricate.h"
#include "framework/TQInternalButton.h"
#include "framework/tqAmbienteFrame.h"
#include "framework/tqExplorerBar.h"
#include "framework/tqMenuLaterale.h"
#include "framework/tqModelloElenco.h"
#include "platform/cMotoreStampa.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTableView>
#include <QtTest>

namespace {

using AmbienteProva = AmbienteFinestre;

QString Testo(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

class TestFrmGruppi : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void nuovoGruppo();
    void salvataggioRifiutato();
    void codiceRegistratoDaAltri_data();
    void codiceRegistratoDaAltri();
    void nominativoAggiuntoESpostato();
    void nominativoTolto_data();
    void nominativoTolto();
    void eliminaGruppo_data();
    void eliminaGruppo();
    void stampa_data();
    void stampa();
    void stampaRifiutataInRicerca();
    void elencoF4();

private:
    frmGruppi *apri();
    void comando(const QString &titolo);
    void apriGruppo(qint32 id);
    template <class T> T *controllo(const char *nome) const
    {
        T *c = m_w->findChild<T *>(QString::fromLatin1(nome));
        if (!c)
            qFatal("controllo %s mancante", nome);
        return c;
    }
    QStringList righeGriglia() const;
    QString codiceCorrente() const;

    std::unique_ptr<AziendaGruppi> m_a;
    std::unique_ptr<AmbienteProva> m_ambiente;
    QPointer<frmGruppi> m_w;
};

void TestFrmGruppi::init()
{
    m_a = std::make_unique<AziendaGruppi>();
    m_a->copiaPagine();
    m_ambiente = std::make_unique<AmbienteProva>();
    tqGestioneAccessoMenu::ImpostaDirittiComando(QString());
}

void TestFrmGruppi::cleanup()
{
    delete m_w;
    cMotoreStampa::TogliProva();
    m_ambiente.reset();
    m_a.reset();
}

frmGruppi *TestFrmGruppi::apri()
{
    m_w = new frmGruppi;
    m_w->show();
    if (!QTest::qWaitFor([this] { return m_w->tqExplorerBar1()->Inizializzato(); }, 10000))
        qWarning() << "avvio non concluso" << m_a->messaggi.testi();
    m_a->messaggi.azzera();
    return m_w;
}

void TestFrmGruppi::comando(const QString &titolo)
{
    m_w->tqExplorerBar1()->HTMLMenu()->Pagina()->ImpostaTitolo(titolo);
}

void TestFrmGruppi::apriGruppo(qint32 id)
{
    QVERIFY(m_w->tqExplorerBar1()->PosizionaRecord(id));
    comando(QStringLiteral("#CMD:Modifica"));
    QCOMPARE(m_w->tqExplorerBar1()->Visualizza(), 2);
    QCOMPARE(m_w->tqExplorerBar1()->IDRecord(), id);
}

QStringList TestFrmGruppi::righeGriglia() const
{
    const QAbstractItemModel *m = controllo<QTableView>("grdInput1")->model();
    QStringList righe;
    for (int r = 0; r < m->rowCount(); ++r)
        righe << m->index(r, 0).data().toString() + QLatin1Char('|') + m->index(r, 1).data().toString();
    return righe;
}

QString TestFrmGruppi::codiceCorrente() const
{
    const QModelIndex i = controllo<QTableView>("grdInput1")->currentIndex();
    return i.isValid() ? i.siblingAtColumn(0).data().toString() : QString();
}

void TestFrmGruppi::nuovoGruppo()
{
    apri();
    tqExplorerBar *f = m_w->tqExplorerBar1();
    comando(QStringLiteral("#CMD:Aggiungi"));
    QCOMPARE(f->Visualizza(), 2);
    auto *sigla = controllo<QLineEdit>("txtSigla");
    QVERIFY(sigla->isEnabled());
    sigla->setText(QStringLiteral("NORD"));
    controllo<QLineEdit>("txtDescrizione")->setText(QStringLiteral("Clienti del nord"));

    // The members card waits for the group to be saved.
    f->SchedaInput(1);
    QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Operazione non consentita in questo contesto!")});
    QCOMPARE(m_a->messaggi.ultima().titolo, QStringLiteral("Avvertimento"));
    QCOMPARE(f->SchedaInput(), quint8(0));

    QTest::mouseClick(f->ButtonOK(), Qt::LeftButton);
    QCOMPARE(m_a->gruppi(), QStringList{QStringLiteral("NORD|Clienti del nord|")});
    const qint32 id = m_a->connessione()->Valore(QStringLiteral("SELECT ID FROM Gruppi")).toInt();

    // Once saved, its code is kept and its members card opens.
    if (f->Visualizza() == 2)
        QTest::mouseClick(f->ButtonANNULLA(), Qt::LeftButton);
    m_a->messaggi.azzera();
    apriGruppo(id);
    QVERIFY(!sigla->isEnabled());
    QCOMPARE(sigla->text(), QStringLiteral("NORD"));
    f->SchedaInput(1);
    QCOMPARE(f->SchedaInput(), quint8(1));
    QCOMPARE(m_a->messaggi.conteggio(), 0);
}

void TestFrmGruppi::salvataggioRifiutato()
{
    const qint32 nord = m_a->gruppo(QStringLiteral("NORD"), QStringLiteral("Clienti del nord"));
    apri();
    tqExplorerBar *f = m_w->tqExplorerBar1();
    apriGruppo(nord);
    auto *descrizione = controllo<QLineEdit>("txtDescrizione");
    descrizione->setText(QStringLiteral("Clienti del nord-est"));
    // Another user renames the group meanwhile.
    AziendaDiProva::Esegui(m_a->fileAzienda(), QStringLiteral("UPDATE Gruppi SET Descrizione = ?"),
                           {QStringLiteral("Altri")});
    QTest::mouseClick(f->ButtonOK(), Qt::LeftButton);
    // Told, and the card stays open with what was typed.
    QCOMPARE(m_a->messaggi.testi(), QStringList{ArchivioGruppi::MessaggioModificatoDaAltri});
    QCOMPARE(f->Visualizza(), 2);
    QCOMPARE(descrizione->text(), QStringLiteral("Clienti del nord-est"));
    QCOMPARE(m_a->gruppi(), QStringList{QStringLiteral("NORD|Altri|")});
}

// Another PC stores the code of the group being typed after the card's
// checks passed: the window asks as the code's check does.
void TestFrmGruppi::codiceRegistratoDaAltri_data()
{
    QTest::addColumn<bool>("apri");
    QTest::newRow("Sì: si apre il gruppo dell'altro PC") << true;
    QTest::newRow("No: la scheda resta come digitata") << false;
}

void TestFrmGruppi::codiceRegistratoDaAltri()
{
    QFETCH(bool, apri);
    auto *w = new FinestraConAltroPc<frmGruppi>;
    m_w = w;
    w->show();
    QVERIFY(QTest::qWaitFor([w] { return w->tqExplorerBar1()->Inizializzato(); }, 10000));
    m_a->messaggi.azzera();
    tqExplorerBar *f = w->tqExplorerBar1();
    comando(QStringLiteral("#CMD:Aggiungi"));
    controllo<QLineEdit>("txtSigla")->setText(QStringLiteral("NORD"));
    controllo<QLineEdit>("txtDescrizione")->setText(QStringLiteral("Clienti del nord"));
    qint32 altro = 0;
    w->altroPc = [this, &altro] { altro = m_a->gruppo(QStringLiteral("NORD"), QStringLiteral("Dell'altro PC")); };
    m_a->messaggi.rispondi({apri ? tqSistema::vbYes : tqSistema::vbNo});
    QTest::mouseClick(f->ButtonOK(), Qt::LeftButton);

    QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Codice esistente. Vuoi modificarlo?")});
    QCOMPARE(m_a->messaggi.ultima().stile, int(tqSistema::vbYesNo + tqSistema::vbQuestion));
    QCOMPARE(m_a->messaggi.ultima().titolo, w->windowTitle());
    QCOMPARE(m_a->gruppi(), QStringList{QStringLiteral("NORD|Dell'altro PC|")});
    QCOMPARE(f->Visualizza(), 2);
    if (apri) {
        QCOMPARE(f->IDRecord(), altro);
        QCOMPARE(controllo<QLineEdit>("txtDescrizione")->text(), QStringLiteral("Dell'altro PC"));
        QVERIFY(!controllo<QLineEdit>("txtSigla")->isEnabled());
        return;
    }
    QCOMPARE(f->IDRecord(), 0);
    QCOMPARE(controllo<QLineEdit>("txtSigla")->text(), QStringLiteral("NORD"));
    QVERIFY(controllo<QLineEdit>("txtSigla")->isEnabled());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(controllo<QLineEdit>("txtSigla")));
    QCOMPARE(controllo<QLineEdit>("txtDescrizione")->text(), QStringLiteral("Clienti del nord"));
}

void TestFrmGruppi::nominativoAggiuntoESpostato()
{
    const qint32 nord = m_a->gruppo(QStringLiteral("NORD"), QStringLiteral("Clienti del nord"));
    m_a->gruppo(QStringLiteral("SUD"), QStringLiteral("Clienti del sud"));
    m_a->cliente(10, QStringLiteral("Alfa srl"), QStringLiteral("SUD"));
    m_a->cliente(20, QStringLiteral("Beta spa"), QStringLiteral("NORD"));
    apri();
    tqExplorerBar *f = m_w->tqExplorerBar1();
    apriGruppo(nord);
    f->SchedaInput(1);
    QCOMPARE(righeGriglia(), QStringList{QStringLiteral("20|Beta spa")});

    // A customer of another group: the warning names that group.
    f->cmdGrid_Click(0);
    QCOMPARE(f->StatoSchedaInterna(), 2);
    auto *codice = controllo<QLineEdit>("txtCodNominativo");
    codice->setText(QStringLiteral("10"));
    bool cancel = false;
    f->DatiValidate(cancel, 3);
    QVERIFY(!cancel);
    QCOMPARE(controllo<QLabel>("etcLabel6")->text(), QStringLiteral("Alfa srl"));
    QVERIFY(controllo<QLabel>("etcLabel8")->isVisible());
    QCOMPARE(controllo<QLabel>("etcLabel4")->text(), QStringLiteral("SUD"));
    QCOMPARE(controllo<QLabel>("etcLabel5")->text(), QStringLiteral("Clienti del sud"));

    // OK moves it here, and the grid stands on it.
    QTest::mouseClick(f->ButtonOK(), Qt::LeftButton);
    QCOMPARE(f->StatoSchedaInterna(), 0);
    QCOMPARE(m_a->codGruppo(10), QVariant(QStringLiteral("NORD")));
    QCOMPARE(righeGriglia(), (QStringList{QStringLiteral("10|Alfa srl"), QStringLiteral("20|Beta spa")}));
    QCOMPARE(codiceCorrente(), QStringLiteral("10"));
    QCOMPARE(m_a->messaggi.conteggio(), 0);

    // The inner card opens empty, without the warning.
    f->cmdGrid_Click(0);
    QVERIFY(codice->text().isEmpty());
    QVERIFY(!controllo<QLabel>("etcLabel8")->isVisible());

    // A code that names no customer: told, and the inner card stays open.
    codice->setText(QStringLiteral("99"));
    QTest::mouseClick(f->ButtonOK(), Qt::LeftButton);
    QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Nominativo inesistente!")});
    QCOMPARE(f->StatoSchedaInterna(), 2);
    QCOMPARE(righeGriglia().size(), 2);
}

void TestFrmGruppi::nominativoTolto_data()
{
    QTest::addColumn<int>("riga");
    QTest::addColumn<quint8>("risposta");
    QTest::addColumn<QStringList>("rimasti");
    QTest::addColumn<QString>("corrente");

    const QStringList tutti = {QStringLiteral("10|Alfa srl"), QStringLiteral("20|Beta spa"),
                               QStringLiteral("30|Gamma snc")};
    QTest::newRow("in mezzo: sul seguente")
        << 1 << quint8(tqSistema::vbYes) << QStringList{tutti.at(0), tutti.at(2)} << QStringLiteral("30");
    QTest::newRow("l'ultimo: sul nuovo ultimo")
        << 2 << quint8(tqSistema::vbYes) << QStringList{tutti.at(0), tutti.at(1)} << QStringLiteral("20");
    QTest::newRow("risposta No") << 1 << quint8(tqSistema::vbNo) << tutti << QStringLiteral("20");
}

void TestFrmGruppi::nominativoTolto()
{
    QFETCH(int, riga);
    QFETCH(quint8, risposta);
    QFETCH(QStringList, rimasti);
    QFETCH(QString, corrente);

    const qint32 nord = m_a->gruppo(QStringLiteral("NORD"), QStringLiteral("Clienti del nord"));
    m_a->cliente(10, QStringLiteral("Alfa srl"), QStringLiteral("NORD"));
    m_a->cliente(20, QStringLiteral("Beta spa"), QStringLiteral("NORD"));
    m_a->cliente(30, QStringLiteral("Gamma snc"), QStringLiteral("NORD"));
    apri();
    tqExplorerBar *f = m_w->tqExplorerBar1();
    apriGruppo(nord);
    f->SchedaInput(1);
    auto *griglia = controllo<QTableView>("grdInput1");
    griglia->setCurrentIndex(griglia->model()->index(riga, 0));

    const QString domanda = QStringLiteral("Confermi l'eliminazione del nominativo\r\n") +
                            QString(righeGriglia().at(riga)).replace(QLatin1Char('|'), QStringLiteral(" - ")) +
                            QLatin1Char('?');
    m_a->messaggi.rispondi({risposta});
    f->cmdGrid_Click(2);
    QCOMPARE(m_a->messaggi.testi(), QStringList{domanda});
    QCOMPARE(righeGriglia(), rimasti);
    QCOMPARE(codiceCorrente(), corrente);
    QCOMPARE(
        m_a->connessione()->Valore(QStringLiteral("SELECT count(*) FROM Rubrica WHERE CodGruppo = 'NORD'")).toInt(),
        int(rimasti.size()));
}

void TestFrmGruppi::eliminaGruppo_data()
{
    QTest::addColumn<QVariant>("codGruppo"); // of the one customer
    QTest::addColumn<QStringList>("messaggi");
    QTest::addColumn<bool>("eliminato");

    const QString domanda = QStringLiteral("Confermi l'eliminazione del gruppo\r\nNORD - Clienti del nord?");
    QTest::newRow("senza nominativi") << QVariant() << QStringList{domanda} << true;
    QTest::newRow("con un nominativo") << QVariant(QStringLiteral("NORD"))
                                       << QStringList{ArchivioGruppi::MessaggioNominativiAssociati} << false;
    // Stored with blanks after the code, the customer is still listed as a member.
    QTest::newRow("con un nominativo e spazi in coda")
        << QVariant(QStringLiteral("NORD   ")) << QStringList{ArchivioGruppi::MessaggioNominativiAssociati} << false;
}

void TestFrmGruppi::eliminaGruppo()
{
    QFETCH(QVariant, codGruppo);
    QFETCH(QStringList, messaggi);
    QFETCH(bool, eliminato);

    const qint32 nord = m_a->gruppo(QStringLiteral("NORD"), QStringLiteral("Clienti del nord"));
    m_a->cliente(10, QStringLiteral("Alfa srl"), codGruppo);
    apri();
    QVERIFY(m_w->tqExplorerBar1()->PosizionaRecord(nord));
    m_a->messaggi.rispondi({tqSistema::vbYes});
    comando(QStringLiteral("#CMD:Elimina"));
    QCOMPARE(m_a->messaggi.testi(), messaggi);
    QCOMPARE(m_a->gruppi().isEmpty(), eliminato);
    QCOMPARE(m_a->codGruppo(10), codGruppo);
}

void TestFrmGruppi::stampa_data()
{
    QTest::addColumn<QString>("gruppo"); // chosen on the print card; "" every group
    QTest::addColumn<QStringList>("presenti");
    QTest::addColumn<QStringList>("assenti");

    QTest::newRow("tutti i gruppi") << QString()
                                    << QStringList{QStringLiteral("Elenco Gruppi clienti"),
                                                   QStringLiteral("Gruppo: NORD - Clienti del nord"),
                                                   QStringLiteral("Gruppo: VUOTO - Senza nominativi"),
                                                   QStringLiteral("Alfa srl"),
                                                   QStringLiteral("Via Roma 1"),
                                                   QStringLiteral("20100 - Milano (MI)"),
                                                   QStringLiteral("Via Po 2"),
                                                   QStringLiteral("Torino (TO)"),
                                                   QStringLiteral("02 1234")}
                                    << QStringList{QStringLiteral("Gamma snc")};
    QTest::newRow("un gruppo") << QStringLiteral("VUOTO")
                               << QStringList{QStringLiteral("Gruppo: VUOTO - Senza nominativi")}
                               << QStringList{QStringLiteral("NORD"), QStringLiteral("Alfa srl")};
}

void TestFrmGruppi::stampa()
{
    QFETCH(QString, gruppo);
    QFETCH(QStringList, presenti);
    QFETCH(QStringList, assenti);

    QTemporaryDir pdf;
    cMotoreStampa::ImpostaProva({pdf.path(), DestinazioneStampa::Pdf, -1});
    m_a->gruppo(QStringLiteral("NORD"), QStringLiteral("Clienti del nord"));
    m_a->gruppo(QStringLiteral("VUOTO"), QStringLiteral("Senza nominativi"));
    const qint32 alfa = m_a->cliente(10, QStringLiteral("Alfa srl"), QStringLiteral("NORD"));
    m_a->cliente(30, QStringLiteral("Gamma snc"));
    m_a->sede(alfa, 1, QStringLiteral("Via Roma 1"), QStringLiteral("20100"), QStringLiteral("Milano"),
              QStringLiteral("MI"), QStringLiteral("02 1234"));
    m_a->sede(alfa, 2, QStringLiteral("Via Po 2"), QString(), QStringLiteral("Torino"), QStringLiteral("TO"));
    apri();
    tqExplorerBar *f = m_w->tqExplorerBar1();
    comando(QStringLiteral("#CMD:Stampa1"));
    QCOMPARE(f->Visualizza(), 4);
    QVERIFY(!controllo<QLineEdit>("txtGruppo")->isEnabled());
    if (!gruppo.isEmpty()) {
        auto *chk = controllo<QCheckBox>("chkGruppo");
        QTest::mouseClick(chk, Qt::LeftButton, {}, QPoint(6, chk->height() / 2));
        QVERIFY(chk->isChecked());
        QVERIFY(controllo<QLineEdit>("txtGruppo")->isEnabled());
        controllo<QLineEdit>("txtGruppo")->setText(gruppo);
    }
    QTest::mouseClick(f->ButtonOK(), Qt::LeftButton);
    QCOMPARE(m_a->messaggi.testi(), QStringList());
    // The PDF, and beside it the export table.
    const QStringList file = cMotoreStampa::FileProva().filter(QStringLiteral(".pdf"));
    QCOMPARE(file.size(), 1);
    QCOMPARE(cMotoreStampa::FileProva().size(), 2);
    const QString testo = Testo(file.constFirst());
    for (const QString &t : presenti)
        QVERIFY2(testo.contains(t), qPrintable(t + QStringLiteral(" manca in:\n") + testo));
    for (const QString &t : assenti)
        QVERIFY2(!testo.contains(t), qPrintable(t));
}

void TestFrmGruppi::stampaRifiutataInRicerca()
{
    apri();
    tqExplorerBar *f = m_w->tqExplorerBar1();
    // Nothing to print.
    comando(QStringLiteral("#CMD:Stampa1"));
    QTest::mouseClick(f->ButtonOK(), Qt::LeftButton);
    QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Nessun gruppo da stampare!")});
    if (f->Visualizza() == 4)
        QTest::mouseClick(f->ButtonANNULLA(), Qt::LeftButton);
    QCOMPARE(f->Visualizza(), 3);
    QVERIFY(RegistroFinestreCaricate::Caricata(m_w));

    // Opened over another window (a lookup), the window does not print.
    QWidget altra;
    RegistroFinestreCaricate::Carica(&altra);
    m_a->messaggi.azzera();
    comando(QStringLiteral("#CMD:Ordine1"));
    comando(QStringLiteral("#CMD:Stampa1"));
    QCOMPARE(m_a->messaggi.testi(),
             QStringList{QStringLiteral("NON è possibile eseguire la stampa in fase di Ricerca Gruppi (F4).")});
    QCOMPARE(m_a->messaggi.ultima().titolo, QStringLiteral("Organizzazione clienti"));
    QCOMPARE(f->Visualizza(), 3);
    RegistroFinestreCaricate::Scarica(&altra);
}

void TestFrmGruppi::elencoF4()
{
    m_a->gruppo(QStringLiteral("SUD"), QStringLiteral("Clienti del sud"));
    m_a->gruppo(QStringLiteral("NORD"), QStringLiteral("Clienti del nord"));
    auto elenco = std::make_unique<frmGruppiF4>();
    elenco->show();
    QVERIFY(QTest::qWaitFor([&elenco] { return elenco->tqExplorerBar1()->Inizializzato(); }, 10000));
    QCOMPARE(elenco->windowTitle(), QStringLiteral("Gruppi clienti"));
    // Code and description, the order of the codes.
    const QAbstractItemModel *m = elenco->findChild<QTableView *>(QStringLiteral("dbgElenco"))->model();
    QCOMPARE(m->rowCount(), 2);
    QCOMPARE(m->index(0, 0).data().toString() + QLatin1Char('|') + m->index(0, 1).data().toString(),
             QStringLiteral("NORD|Clienti del nord"));
    QCOMPARE(m->index(1, 0).data().toString(), QStringLiteral("SUD"));
    QCOMPARE(m_a->messaggi.conteggio(), 0);
}

QTEST_MAIN(TestFrmGruppi)
#include "tst_frmgruppi.moc"
