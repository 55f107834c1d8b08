// The frame over a test window, offscreen, on a real SQLite database: the
// start-up and its events, cards, rights and status panel, the list query
// with bound placeholders, columns and layout, search, order and filter,
// page commands, macros, the inner button strip.
#include "support/FrameDiProva.h"
#include "support/MessaggiScriptati.h"

#include "common/ValoriSessione.h"
#include "common/tqGestioneAccessoMenu.h"
#include "common/tqSistema.h"
#include "framework/DisposizioneFrame.h"
#include "framework/TQInternalButton.h"
#include "framework/tqMenuLaterale.h"
#include "framework/tqMinimize.h"
#include "framework/tqModelloElenco.h"
#include "support/RaccoltaProve.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

#include <cmath>
#include <sys/stat.h>

namespace tst_explorerbar {

namespace {

// Clients of the fixture: (code, name, tax code, credit in euros, active).
struct Cliente
{
    int codice;
    const char *nome;
    const char *codiceFiscale;
    qint64 fido;
    bool attivo;
};
const Cliente Clienti[] = {
    {10, "Rossi Mario", "RSSMRA70A01H501U", 1500, true},    {15, "Bianchi & Figli srl", "01234567890", 0, true},
    {7, "D'Amico & C. sas", "DMCGPP60B02F205X", 250, true}, {21, "L'Apetta srl", "09876543210", 0, true},
    {3, "Verdi Giuseppe", "VRDGPP50C03L219K", 99, false},   {30, "Zanetti Spa", "11223344556", 1234, true},
};

QStringList nomi(const tqModelloElenco *m)
{
    QStringList r;
    for (int i = 0; i < m->rowCount(); ++i)
        r << m->Dati()->Valore(i, m->Dati()->IndiceCampo(QStringLiteral("RagioneSociale"))).toString();
    return r;
}

// The names that a query of the list gives, read afresh from the database.
QStringList nomiDellaQuery(const QString &database, const QueryElenco::Query &q)
{
    tqGestioneTabelle::Recordset rs(tqGestioneTabelle::Connessione::Apri(database + QStringLiteral(".db")), q.testo,
                                    q.parametri, tqGestioneTabelle::adOpenStatic, tqGestioneTabelle::adLockReadOnly);
    QStringList r;
    for (int i = 0; i < rs.RecordCount(); ++i)
        r << rs.Valore(i, rs.IndiceCampo(QStringLiteral("RagioneSociale"))).toString();
    return r;
}

QString nomeCorrente(const tqExplorerBar *f)
{
    auto *rs = f->ModelloElenco()->Dati();
    const int p = rs->Posizione();
    if (p < 0 || p >= rs->RecordCount())
        return QStringLiteral("<nessuna>");
    return rs->Valore(p, rs->IndiceCampo(QStringLiteral("RagioneSociale"))).toString();
}

// What happens in the side pane between two readings of its links.
enum class PassoMenu { ConfermaInterna, ChiudiInterna, AltraScheda, NascondiMostra, NascondiMostraDallElenco };

} // namespace

class TestExplorerBar : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void avvioConElenco();
    void dirittiEPannello_data();
    void dirittiEPannello();
    void colonneEDisposizione();
    void avvioSenzaElenco();
    void segnapostoMancante();
    void paginaMancanteOArchivio();
    void paginaNonOrdinaria_data();
    void paginaNonOrdinaria();
    void ricercaNellElenco();
    void ordineEChiaviNormalizzate();
    void codiciAllineati();
    void filtro();
    void filtroDigitando_data();
    void filtroDigitando();
    void filtroRifiutatoDalDatabase();
    void comandiDellaPagina();
    void macroAlCambioDiVista();
    void nascondiMostraScheda();
    void stripEScheda();
    void segnoSullaRigaDelLink_data();
    void segnoSullaRigaDelLink();
    void rileggeEPosiziona();
    void ripristinoDallaBarra();

private:
    std::unique_ptr<HostProva> apri(const HostProva::Opzioni &opzioni);
    HostProva::Opzioni opzioniElenco() const;
    QLineEdit *ricerca(HostProva &h) const;
    void digita(HostProva &h, const QString &testo);
    // Opens the list's row of Rossi Mario (a card's links act on an open record).
    void apriRecord(HostProva &h);

    std::unique_ptr<CartellaFrame> m_cartella;
    std::unique_ptr<AmbienteFinto> m_ambiente;
    std::unique_ptr<MessaggiScriptati> m_messaggi;
    QHash<QString, int> m_id;
};

void TestExplorerBar::init()
{
    m_cartella = std::make_unique<CartellaFrame>();
    QVERIFY(m_cartella->valida());
    m_ambiente = std::make_unique<AmbienteFinto>();
    m_messaggi = std::make_unique<MessaggiScriptati>();
    m_cartella->copiaPagina(QStringLiteral("mnuProvaHost.HTM"));
    m_id.clear();
    for (const auto &c : Clienti)
        m_id.insert(QString::fromUtf8(c.nome),
                    m_cartella->aggiungiCliente(c.codice, QString::fromUtf8(c.nome), QString::fromUtf8(c.codiceFiscale),
                                                c.fido * 100, c.attivo));
    mDittaInLinea::ValoreSessione(QString());
    mDittaInLinea::ValoreSessione(QStringLiteral("SoloAttivi"), true);
    mDittaInLinea::ValoreSessione(QStringLiteral("Sezionale"), QVariant::fromValue(qint16(1)));
    tqGestioneAccessoMenu::ImpostaDirittiComando(QString());
    tqMinimize::AzzeraRipristino();
}

void TestExplorerBar::apriRecord(HostProva &h)
{
    QVERIFY(h.frame->PosizionaRecord(m_id.value(QStringLiteral("Rossi Mario"))));
    h.frame->HTMLMenu()->Pagina()->Clicca(QStringLiteral("mnuModifica"));
    QCOMPARE(h.frame->Visualizza(), tqFrame::Vista::SchedaInput);
}

void TestExplorerBar::cleanup()
{
    m_messaggi.reset();
    m_ambiente.reset();
    m_cartella.reset();
    tqAmbiente::ImpostaApertura(nullptr);
}

HostProva::Opzioni TestExplorerBar::opzioniElenco() const
{
    HostProva::Opzioni o;
    o.database = m_cartella->database();
    return o;
}

std::unique_ptr<HostProva> TestExplorerBar::apri(const HostProva::Opzioni &opzioni)
{
    auto h = std::make_unique<HostProva>(opzioni);
    h->show();
    if (!h->attendiAvvio())
        qWarning() << "avvio non concluso" << m_messaggi->testi();
    return h;
}

QLineEdit *TestExplorerBar::ricerca(HostProva &h) const
{
    return qobject_cast<QLineEdit *>(h.frame->HTMLMenu()->Controllo(QStringLiteral("txtRicerca")));
}

void TestExplorerBar::digita(HostProva &h, const QString &testo)
{
    QLineEdit *r = ricerca(h);
    r->setFocus();
    r->selectAll();
    if (testo.isEmpty())
        QTest::keyClick(r, Qt::Key_Backspace);
    else
        QTest::keyClicks(r, testo);
}

void TestExplorerBar::avvioConElenco()
{
    auto h = apri(opzioniElenco());
    tqExplorerBar *f = h->frame;
    QVERIFY(f->Inizializzato());
    QCOMPARE(m_messaggi->conteggio(), 0);
    // The events of the start-up, in order.
    QCOMPARE(h->eventi, QStringList({QStringLiteral("InizializzaForm"), QStringLiteral("InizializzaInput(4)"),
                                     QStringLiteral("VisualizzaBrowse"), QStringLiteral("SchedaVisualizza(3,255)")}));
    QCOMPARE(f->Visualizza(), 3);
    QCOMPARE(f->SchedaInput(), quint8(255));
    QCOMPARE(f->NumeroSchedeInput(), quint8(2));
    QCOMPARE(f->NumeroSchedeStampa(), quint8(1));
    QCOMPARE(f->IDHelp(), 1201);
    QCOMPARE(f->aDatis().Conteggio(), 4);
    QCOMPARE(f->aDati(0).ControlloAssociato(), h->txtCodice);
    // Cards take their titles from the page, without border.
    QCOMPARE(h->corInput0->windowTitle(), QStringLiteral("Dati anagrafici"));
    QVERIFY(h->corInput0->title().isEmpty());
    QCOMPARE(h->corInput1->windowTitle(), QStringLiteral("Condizioni"));
    QCOMPARE(h->corStampa0->windowTitle(), QStringLiteral("Stampa elenco clienti"));
    QVERIFY(!h->corInput0->isVisible());
    QVERIFY(!h->corStampa0->isVisible());
    // The list: OK keeps the page's caption for the cards, hidden on a list with cards.
    QCOMPARE(f->ButtonOK()->text(), QStringLiteral("&Conferma"));
    QVERIFY(!f->ButtonOK()->isVisible());
    QCOMPARE(f->ButtonANNULLA()->text(), QStringLiteral("&Chiudi"));
    QCOMPARE(f->EtichettaTitolo()->text(), QStringLiteral("Elenco clienti"));
    QCOMPARE(h->dbgElenco->property("Tag").toString(), QStringLiteral("Elenco clienti"));
    QVERIFY(h->dbgElenco->isVisible());
    // The list query: placeholders are parameters, the order is key 1.
    QCOMPARE(f->ComponiSqlElenco(),
             QStringLiteral("SELECT ID, Codice, RagioneSociale, ChiaveRicerca, CodiceFiscale, Fido, ?1 AS Logo "
                            "FROM Rubrica WHERE Attivo = ?2 ORDER BY RagioneSociale COLLATE ALFABETICO"));
    QCOMPARE(f->ParametriElenco(), QVariantList({true, true}));
    QCOMPARE(nomi(f->ModelloElenco()), QStringList({QStringLiteral("Bianchi & Figli srl"),
                                                    QStringLiteral("D'Amico & C. sas"), QStringLiteral("L'Apetta srl"),
                                                    QStringLiteral("Rossi Mario"), QStringLiteral("Zanetti Spa")}));
    QCOMPARE(f->ModelloElenco()->Dati()->Valore(0, 6).toInt(), 1);
    // The first row is current; IDRecord reads it.
    QCOMPARE(f->IDRecord(), m_id.value(QStringLiteral("Bianchi & Figli srl")));
    QCOMPARE(h->dbgElenco->currentIndex().row(), 0);
    // One inner strip for the window, hidden on the list.
    QVERIFY(f->ButtonSchedaInterna());
    QCOMPARE(f->ButtonSchedaInterna()->objectName(), QStringLiteral("cmdGridButton"));
    QVERIFY(!f->ButtonSchedaInterna()->isVisible());
    // The page heard the list's mode word.
    QCOMPARE(f->HTMLMenu()->Pagina()->UltimoModo(), QStringLiteral("EditModeOFF"));
}

void TestExplorerBar::dirittiEPannello_data()
{
    QTest::addColumn<QString>("diritti");
    QTest::addColumn<QString>("dirittiPropri"); // of the window's own command key
    QTest::addColumn<bool>("account");
    QTest::addColumn<int>("finestre");
    QTest::addColumn<QString>("pannello");
    QTest::addColumn<bool>("pannelloVisibile");
    QTest::addColumn<bool>("aggiungi");
    QTest::addColumn<bool>("modifica");
    QTest::addColumn<bool>("elimina");
    QTest::newRow("solo modifica dal menu")
        << "10100000"
        << "11110000" << true << 2 << "AUTORIZZAZIONI:   Modifica" << true << false << true << false;
    QTest::newRow("nessun diritto") << "10000000"
                                    << "11110000" << true << 2 << "AUTORIZZAZIONI:   Visualizzazione" << true << false
                                    << false << false;
    // Opened from another window: the rights of its own menu command, not every right.
    QTest::newRow("aperta da un'altra finestra")
        << "10000000"
        << "11010000" << true << 3 << "AUTORIZZAZIONI:   Aggiungi, Elimina" << true << true << false << true;
    QTest::newRow("senza account") << "10000000"
                                   << "11110000" << false << 3 << "AUTORIZZAZIONI:   Visualizzazione" << false << false
                                   << false << false;
    QTest::newRow("comando senza diritti di menu")
        << ""
        << "10000000" << true << 2 << "AUTORIZZAZIONI:   Aggiungi, Modifica, Elimina, Avanzato" << true << true << true
        << true;
}

void TestExplorerBar::dirittiEPannello()
{
    QFETCH(QString, diritti);
    QFETCH(QString, dirittiPropri);
    QFETCH(bool, account);
    QFETCH(int, finestre);
    QFETCH(bool, modifica);
    tqGestioneAccessoMenu::ImpostaDirittiComando(diritti);
    QStringList chiavi;
    tqAmbiente::ImpostaDirittiChiave([&](const QString &chiave) -> std::optional<QString> {
        chiavi << chiave;
        return dirittiPropri;
    });
    m_ambiente->account = account;
    m_ambiente->finestreCaricate(finestre);
    auto h = apri(opzioniElenco());
    QTEST(m_ambiente->testoPannello, "pannello");
    QTEST(m_ambiente->pannelloVisibile, "pannelloVisibile");
    QCOMPARE(m_ambiente->scritturePannello, 1);
    QTEST(h->frame->DirittoAggiungi(), "aggiungi");
    QTEST(h->frame->DirittoModifica(), "modifica");
    QTEST(h->frame->DirittoElimina(), "elimina");
    // Without the modify right OK stays disabled on the list.
    QCOMPARE(h->frame->ButtonOK()->isEnabled(), modifica);
    // The rights of the command in force are left as they were.
    QCOMPARE(tqGestioneAccessoMenu::DirittiComando(), diritti);
    QCOMPARE(chiavi, account && finestre > 2 ? QStringList({QStringLiteral("ProvaHost")}) : QStringList());
    tqAmbiente::ImpostaDirittiChiave(nullptr);
}

void TestExplorerBar::colonneEDisposizione()
{
    auto h = apri(opzioniElenco());
    tqExplorerBar *f = h->frame;
    const double tpp = 1440.0 / f->logicalDpiX();
    // The layout in pixels follows the measures in twips.
    DisposizioneFrame::Parametri p;
    p.twipPerPixelX = p.twipPerPixelY = tpp;
    p.larghezza = h->width() * tpp;
    p.altezza = h->height() * tpp;
    p.riducibile = true;
    p.altezzaLinea = 2 * tpp;
    const auto d = DisposizioneFrame::Calcola(p);
    const auto px = [&](double t) { return int(std::lround(t / tpp)); };
    QCOMPARE(f->geometry(), h->rect());
    QCOMPARE(f->ButtonANNULLA()->x(), px(d.cmdChiudi.left));
    QCOMPARE(f->ButtonANNULLA()->y(), px(d.cmdChiudi.top));
    QCOMPARE(f->ButtonOK()->x(), px(d.cmdOK.left));
    QCOMPARE(h->dbgElenco->x(), px(d.contenuto.left));
    QCOMPARE(h->dbgElenco->y(), px(d.contenuto.top));
    // The cards live in one scroll area over the same content area.
    const auto *area = h->findChild<QScrollArea *>(QStringLiteral("scrSchede"));
    QVERIFY(area);
    QCOMPARE(area->geometry(), h->dbgElenco->geometry());
    QCOMPARE(h->corInput0->parentWidget(), area->widget());
    QCOMPARE(f->HTMLMenu()->parentWidget()->width(), px(3400));
    QCOMPARE(f->EtichettaIntestazione()->width(), px(d.barTitle.right()) - px(d.barTitle.left));
    QVERIFY(f->findChild<QWidget *>(QStringLiteral("imgChiudi"))->isVisible());
    QVERIFY(f->findChild<QWidget *>(QStringLiteral("imgMinimizza"))->isVisible());

    // Columns from the page: captions, widths, alignment, format.
    const tqModelloElenco *m = f->ModelloElenco();
    QCOMPARE(m->columnCount(), 4);
    QCOMPARE(m->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Ragione sociale"));
    std::vector<DisposizioneFrame::DefinizioneColonna> colonne(4);
    colonne[0].larghezza = QStringLiteral("1200");
    colonne[1].larghezza = QStringLiteral("70%");
    colonne[2].larghezza = QStringLiteral("30%");
    colonne[3].larghezza = QStringLiteral("-15%");
    const auto larghezze = DisposizioneFrame::LarghezzeColonne(colonne, h->dbgElenco->width() * tpp, tpp, {});
    for (int i = 0; i < 4; ++i)
        QCOMPARE(h->dbgElenco->horizontalHeader()->sectionSize(i), px(larghezze[size_t(i)]));
    QCOMPARE(h->dbgElenco->horizontalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
    const int rossi = 3;
    QCOMPARE(m->data(m->index(rossi, 3)).toString(), QStringLiteral("1.500,00"));
    QCOMPARE(m->data(m->index(rossi, 0)).toString(), QStringLiteral("10"));
    QCOMPARE(m->data(m->index(rossi, 0), Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
    QCOMPARE(m->data(m->index(rossi, 2), Qt::TextAlignmentRole).toInt(), int(Qt::AlignHCenter | Qt::AlignVCenter));
    QVERIFY(!(m->flags(m->index(0, 0)) & Qt::ItemIsEditable));

    // Hiding the card titles lays the content out higher.
    const int alto = h->dbgElenco->y();
    f->MostraTitoliScheda(false);
    QVERIFY(!f->EtichettaTitolo()->isVisible());
    QCOMPARE(h->dbgElenco->y(), alto - px(375));
    // The requeried list keeps its columns.
    digita(*h, QStringLiteral("r"));
    digita(*h, QString());
    QCOMPARE(h->dbgElenco->horizontalHeader()->sectionSize(1), px(larghezze[1]));
}

void TestExplorerBar::avvioSenzaElenco()
{
    m_cartella->scriviPagina(QStringLiteral("mnuProvaScheda.HTM"),
                             {{QStringLiteral("TotaleSchedeInput"), QStringLiteral("2")},
                              {QStringLiteral("ComandoSchedeInput"), QStringLiteral("&Salva")},
                              {QStringLiteral("TitoloSchedaInput1"), QStringLiteral("Dati generali")},
                              {QStringLiteral("PulsantiSchedaInput1"), QStringLiteral("0")},
                              {QStringLiteral("TitoloSchedaInput2"), QStringLiteral("Opzioni")},
                              {QStringLiteral("PulsantiSchedaInput2"), QStringLiteral("0")},
                              {QStringLiteral("TotaleSchedeStampa"), QStringLiteral("0")},
                              {QStringLiteral("SqlSelect"), QString()},
                              {QStringLiteral("SqlFrom"), QString()},
                              {QStringLiteral("SqlWhere"), QString()}},
                             QStringLiteral("<a id=\"itmONScheda1\" data-modi=\"EditMode1\">Dati generali</a>"));
    HostProva::Opzioni o;
    o.nome = QStringLiteral("frmProvaScheda");
    o.schedaStampa = false;
    auto h = apri(o);
    tqExplorerBar *f = h->frame;
    QCOMPARE(m_messaggi->conteggio(), 0);
    QVERIFY(!f->HaElenco());
    // The card opens at once: emptied, loaded, shown.
    QCOMPARE(h->eventi, QStringList({QStringLiteral("InizializzaForm"), QStringLiteral("InizializzaInput(4)"),
                                     QStringLiteral("SchedaAzzera()"), QStringLiteral("SchedaCarica(0,,1)"),
                                     QStringLiteral("SchedaVisualizza(2,0)")}));
    QCOMPARE(f->Visualizza(), 2);
    QCOMPARE(f->SchedaInput(), quint8(0));
    QCOMPARE(f->FaseScheda(), QStringLiteral("MODIFICA"));
    QVERIFY(h->corInput0->isVisible());
    QVERIFY(!h->corInput1->isVisible());
    QVERIFY(!h->dbgElenco->isVisible());
    QCOMPARE(f->EtichettaTitolo()->text(), QStringLiteral("Dati generali"));
    QCOMPARE(f->ButtonOK()->text(), QStringLiteral("&Salva"));
    QVERIFY(f->ButtonOK()->isVisible());
    QCOMPARE(f->ButtonANNULLA()->text(), QStringLiteral("&Annulla"));
    QCOMPARE(f->HTMLMenu()->Pagina()->UltimoModo(), QStringLiteral("EditMode1"));
    QVERIFY(f->HTMLMenu()->Controllo(QStringLiteral("itmONScheda1"))->isVisible());
    // The first enabled field of the card has the focus; nothing of the card is marked changed.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(h->txtCodice));
    for (int k = 0; k < 4; ++k)
        QVERIFY(!f->aDati(k).Modificato());
    QCOMPARE(f->IDRecord(), 0);
}

void TestExplorerBar::segnapostoMancante()
{
    m_cartella->scriviPagina(QStringLiteral("mnuProvaSegnaposto.HTM"),
                             {{QStringLiteral("TotaleSchedeInput"), QStringLiteral("0")},
                              {QStringLiteral("SqlSelect"), QStringLiteral("ID, RagioneSociale")},
                              {QStringLiteral("SqlFrom"), QStringLiteral("Rubrica")},
                              {QStringLiteral("SqlWhere"), QStringLiteral("Codice = [CodiceAssente]")},
                              {QStringLiteral("TotaleChiaviRicerca"), QStringLiteral("1")},
                              {QStringLiteral("ChiaveRicerca1"), QStringLiteral("RagioneSociale")},
                              {QStringLiteral("TitoloElenco"), QStringLiteral("Clienti")},
                              {QStringLiteral("TotaleColumnGrid"), QStringLiteral("0")}});
    auto o = opzioniElenco();
    o.nome = QStringLiteral("frmProvaSegnaposto");
    auto h = apri(o);
    QVERIFY(h->frame->Inizializzato());
    // The missing key is told; the query does not run with the mark in it.
    QCOMPARE(m_messaggi->conteggio(), 1);
    QVERIFY(m_messaggi->ultima().testo.contains(QStringLiteral("mnuProvaSegnaposto.HTM")));
    QVERIFY(m_messaggi->ultima().testo.contains(QStringLiteral("CodiceAssente")));
    QCOMPARE(m_messaggi->ultima().stile, 16);
    QVERIFY(!h->frame->ModelloElenco()->Dati());
    QCOMPARE(h->frame->ModelloElenco()->rowCount(), 0);
    QVERIFY(h->eventi.contains(QStringLiteral("SchedaVisualizza(3,255)")));
    // With the value in place, RileggeDatabase runs it.
    mDittaInLinea::ValoreSessione(QStringLiteral("CodiceAssente"), 15);
    h->frame->RileggeDatabase();
    QCOMPARE(nomi(h->frame->ModelloElenco()), QStringList({QStringLiteral("Bianchi & Figli srl")}));
    // A page with no columns shows every field of the query.
    QCOMPARE(h->frame->ModelloElenco()->columnCount(), 2);
    QCOMPARE(h->frame->ModelloElenco()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("RagioneSociale"));
}

void TestExplorerBar::paginaMancanteOArchivio()
{
    HostProva::Opzioni o = opzioniElenco();
    o.nome = QStringLiteral("frmSenzaPagina");
    {
        HostProva h(o);
        h.show();
        QTRY_COMPARE(m_messaggi->conteggio(), 1);
        QCOMPARE(m_messaggi->ultima().testo,
                 QStringLiteral("Pagina del menu laterale non trovata: mnuSenzaPagina.HTM"));
        QVERIFY(!h.frame->Inizializzato());
        QVERIFY(h.eventi.isEmpty());
        QVERIFY(h.frame->PercorsoPagina().isEmpty());
    }
    // A page that is not well-formed is told with its place.
    m_messaggi->azzera();
    {
        QFile f(m_cartella->percorso() + QStringLiteral("Menu/mnuRotta.HTM"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<html><body><p>aperto</body></html>");
    }
    o.nome = QStringLiteral("frmRotta");
    {
        HostProva h(o);
        h.show();
        QTRY_COMPARE(m_messaggi->conteggio(), 1);
        QVERIFY(m_messaggi->ultima().testo.startsWith(
            QStringLiteral("La pagina del menu laterale mnuRotta.HTM non è valida")));
        QVERIFY(!h.frame->Inizializzato());
    }
    // Not in the Menu folder: taken from the program's archive, whatever the
    // case of its name, and removed once read.
    m_messaggi->azzera();
    const QString sorgente = m_cartella->percorso() + QStringLiteral("mnuArchivio.htm");
    QVERIFY(QFile::copy(QStringLiteral(VELMORASTI_FIXTURES "/Menu/mnuProvaHost.HTM"), sorgente));
    tqSistema::ComprimiFile(m_cartella->percorso() + QStringLiteral("Velmorasti.dll"), sorgente);
    o.nome = QStringLiteral("frmArchivio");
    auto h = apri(o);
    QCOMPARE(m_messaggi->conteggio(), 0);
    QVERIFY(h->frame->Inizializzato());
    QCOMPARE(h->frame->ModelloElenco()->rowCount(), 5);
    QVERIFY(h->frame->PercorsoPagina().endsWith(QStringLiteral("Velmorasti/mnuArchivio.htm")));
    QVERIFY(!QFileInfo::exists(h->frame->PercorsoPagina()));
}

void TestExplorerBar::paginaNonOrdinaria_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("motivo");
    QTest::newRow("pipe con nome") << "fifo"
                                   << "non è un file ordinario";
    QTest::newRow("collegamento a /dev/zero") << "zero"
                                              << "è un collegamento";
}

void TestExplorerBar::paginaNonOrdinaria()
{
    // Whatever lies in place of the page, the frame tells it and stays usable.
    QFETCH(QString, tipo);
    QFETCH(QString, motivo);
    const QString pagina = m_cartella->percorso() + QStringLiteral("Menu/mnuSpeciale.HTM");
    if (tipo == QStringLiteral("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(pagina).constData(), 0600), 0);
    else
        QVERIFY(QFile::link(QStringLiteral("/dev/zero"), pagina));
    HostProva::Opzioni o = opzioniElenco();
    o.nome = QStringLiteral("frmSpeciale");
    HostProva h(o);
    h.show();
    QTRY_COMPARE(m_messaggi->conteggio(), 1);
    QVERIFY2(m_messaggi->ultima().testo.startsWith(
                 QStringLiteral("La pagina del menu laterale mnuSpeciale.HTM non è valida")),
             qPrintable(m_messaggi->ultima().testo));
    QVERIFY2(m_messaggi->ultima().testo.contains(motivo), qPrintable(m_messaggi->ultima().testo));
    QVERIFY(!h.frame->Inizializzato());
    QVERIFY(h.isEnabled());
}

void TestExplorerBar::ricercaNellElenco()
{
    auto h = apri(opzioniElenco());
    tqExplorerBar *f = h->frame;
    QLineEdit *r = ricerca(*h);
    r->setFocus();
    QVERIFY(h->eventi.contains(QStringLiteral("CampoRicercaFocus")));
    // Each keystroke searches; the text is compared without regard to case.
    h->eventi.clear();
    QTest::keyClicks(r, QStringLiteral("ro"));
    QCOMPARE(h->eventi,
             QStringList({QStringLiteral("MenuComando(2,Ricerca,0)"), QStringLiteral("MenuComando(2,Ricerca,0)")}));
    QCOMPARE(nomeCorrente(f), QStringLiteral("Rossi Mario"));
    QCOMPARE(h->dbgElenco->currentIndex().row(), 3);
    QCOMPARE(f->IDRecord(), m_id.value(QStringLiteral("Rossi Mario")));
    // The focus stays in the search box, and no list query ran.
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(r));
    QCOMPARE(f->QueryInVigore().testo, f->ComponiSqlElenco());
    // An apostrophe is only a character.
    digita(*h, QStringLiteral("l'a"));
    QCOMPARE(nomeCorrente(f), QStringLiteral("L'Apetta srl"));
    // A text past every row: the last row.
    digita(*h, QStringLiteral("zz"));
    QCOMPARE(nomeCorrente(f), QStringLiteral("Zanetti Spa"));
    // An empty text: the whole list, on its first row.
    digita(*h, QString());
    QCOMPARE(nomeCorrente(f), QStringLiteral("Bianchi & Figli srl"));
    QCOMPARE(f->ModelloElenco()->rowCount(), 5);
    // The host may take a search over.
    h->suMenuComando = [](qint32 &, QString &cComando, quint8 &, bool &annulla) {
        annulla = cComando == QLatin1String("Ricerca");
    };
    digita(*h, QStringLiteral("ve"));
    QCOMPARE(nomeCorrente(f), QStringLiteral("Bianchi & Figli srl"));
}

void TestExplorerBar::ordineEChiaviNormalizzate()
{
    auto h = apri(opzioniElenco());
    tqExplorerBar *f = h->frame;
    PaginaMenu *p = f->HTMLMenu()->Pagina();
    // Order by code (a number): the typed text is read as a number.
    p->Clicca(QStringLiteral("opz2"));
    QCOMPARE(f->ChiaveOrdine(), QStringLiteral("Codice"));
    QVERIFY(f->ComponiSqlElenco().endsWith(QStringLiteral(" ORDER BY Codice COLLATE ALFABETICO")));
    QVERIFY(h->eventi.contains(QStringLiteral("CampoRicercaFocus")));
    QCOMPARE(p->Display(QStringLiteral("grpDettagli")), QStringLiteral("none"));
    QCOMPARE(nomi(f->ModelloElenco()).first(), QStringLiteral("D'Amico & C. sas"));
    digita(*h, QStringLiteral("11"));
    QCOMPARE(nomeCorrente(f), QStringLiteral("Bianchi & Figli srl"));
    // Letters in a number column: the list stays where it was.
    digita(*h, QStringLiteral("abc"));
    QCOMPARE(nomeCorrente(f), QStringLiteral("Bianchi & Figli srl"));
    // A change of order seeks the typed text again in the new order.
    digita(*h, QStringLiteral("d'amico & c."));
    p->Clicca(QStringLiteral("opz3"));
    QCOMPARE(f->ChiaveOrdine(), QStringLiteral("ChiaveRicerca"));
    // A "Chiave" column compares the normalised key (DAMICOC).
    QCOMPARE(nomeCorrente(f), QStringLiteral("D'Amico & C. sas"));
    // Descending order: the first row that is at or after the text in list order.
    p->Clicca(QStringLiteral("opz5"));
    QCOMPARE(f->ComponiSqlElenco(),
             QStringLiteral("SELECT ID, Codice, RagioneSociale, ChiaveRicerca, CodiceFiscale, Fido, ?1 AS Logo "
                            "FROM Rubrica WHERE Attivo = ?2 ORDER BY Rubrica.RagioneSociale COLLATE ALFABETICO DESC, "
                            "Codice COLLATE ALFABETICO"));
    QCOMPARE(nomi(f->ModelloElenco()).first(), QStringLiteral("Zanetti Spa"));
    QCOMPARE(nomeCorrente(f), QStringLiteral("Zanetti Spa"));
    // The search box losing the focus opens the details again.
    h->txtCodice->setFocus();
    h->eventi.clear();
    ricerca(*h)->setFocus();
    QTest::keyClick(ricerca(*h), Qt::Key_A);
    f->ButtonANNULLA()->setFocus();
    QVERIFY(h->eventi.contains(QStringLiteral("CampoRicercaLostFocus")));
    QCOMPARE(p->Display(QStringLiteral("grpDettagli")), QStringLiteral("block"));
}

void TestExplorerBar::codiciAllineati()
{
    for (const char *c : {"    1", "   12", "  120", "AB"})
        m_cartella->aggiungiSigla(QString::fromLatin1(c),
                                  QStringLiteral("Aliquota %1").arg(QString::fromLatin1(c).trimmed()));
    m_cartella->scriviPagina(
        QStringLiteral("mnuProvaSigle.HTM"),
        {{QStringLiteral("TotaleSchedeInput"), QStringLiteral("0")},
         {QStringLiteral("SqlSelect"), QStringLiteral("SigleIva.ID, SigleIva.Codice, Descrizione")},
         {QStringLiteral("SqlFrom"), QStringLiteral("SigleIva")},
         {QStringLiteral("SqlWhere"), QString()},
         {QStringLiteral("TotaleChiaviRicerca"), QStringLiteral("1")},
         {QStringLiteral("ChiaveRicerca1"), QStringLiteral("SigleIva.Codice")},
         {QStringLiteral("TitoloElenco"), QStringLiteral("Aliquote")},
         {QStringLiteral("TotaleColumnGrid"), QStringLiteral("0")}},
        QStringLiteral("<input type=\"text\" id=\"txtRicerca\" data-comando=\"#CMD:Ricerca\"/>"));
    auto o = opzioniElenco();
    o.nome = QStringLiteral("frmProvaSigle");
    o.nInput = 0;
    auto h = apri(o);
    tqExplorerBar *f = h->frame;
    QCOMPARE(m_messaggi->conteggio(), 0);
    QVERIFY(!f->ComponiSqlElenco().contains(QStringLiteral(" WHERE ")));
    // A window without cards shows OK with the design caption.
    QVERIFY(f->ButtonOK()->isVisible());
    QCOMPARE(f->ButtonOK()->text(), QStringLiteral("&Seleziona"));
    // "12" is sought as the code is stored: right-aligned in the field's 5 characters.
    digita(*h, QStringLiteral("12"));
    auto *rs = f->ModelloElenco()->Dati();
    QCOMPARE(rs->Valore(rs->Posizione(), 1).toString(), QStringLiteral("   12"));
    digita(*h, QStringLiteral("ab"));
    QCOMPARE(rs->Valore(rs->Posizione(), 1).toString(), QStringLiteral("AB"));
}

void TestExplorerBar::filtro()
{
    auto h = apri(opzioniElenco());
    tqExplorerBar *f = h->frame;
    PaginaMenu *p = f->HTMLMenu()->Pagina();
    p->Clicca(QStringLiteral("chkFiltro"));
    // With the filter on, the list keeps the rows that hold the text, the page's WHERE still applied.
    digita(*h, QStringLiteral("SR"));
    QCOMPARE(nomi(f->ModelloElenco()),
             QStringList({QStringLiteral("Bianchi & Figli srl"), QStringLiteral("L'Apetta srl")}));
    QVERIFY(f->QueryInVigore().testo.contains(
        QStringLiteral("instr(UCASE(RagioneSociale), UCASE(?3)) > 0 AND (Attivo = ?2)")));
    QCOMPARE(f->QueryInVigore().parametri.last().toString(), QStringLiteral("SR"));
    // The typed text is a value, whatever it holds.
    digita(*h, QStringLiteral("l'ape"));
    QCOMPARE(nomi(f->ModelloElenco()), QStringList({QStringLiteral("L'Apetta srl")}));
    digita(*h, QStringLiteral("x') OR 1=1 --"));
    QCOMPARE(f->ModelloElenco()->rowCount(), 0);
    QCOMPARE(m_messaggi->conteggio(), 0);
    // Unchecking the box brings the whole list back, positioned on the text.
    digita(*h, QStringLiteral("ro"));
    QCOMPARE(nomi(f->ModelloElenco()), QStringList({QStringLiteral("Rossi Mario")}));
    QTest::mouseClick(qobject_cast<QCheckBox *>(f->HTMLMenu()->Controllo(QStringLiteral("chkFiltro"))), Qt::LeftButton,
                      {}, QPoint(6, 8));
    QVERIFY(!p->Selezionato(QStringLiteral("chkFiltro")));
    QCOMPARE(f->ModelloElenco()->rowCount(), 5);
    QCOMPARE(nomeCorrente(f), QStringLiteral("Rossi Mario"));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(h->dbgElenco));
    // An empty text ends a filter too.
    p->Clicca(QStringLiteral("chkFiltro"));
    digita(*h, QStringLiteral("zan"));
    QCOMPARE(f->ModelloElenco()->rowCount(), 1);
    digita(*h, QString());
    QCOMPARE(f->ModelloElenco()->rowCount(), 5);
    QCOMPARE(nomeCorrente(f), QStringLiteral("Bianchi & Figli srl"));
}

void TestExplorerBar::filtroDigitando_data()
{
    // Steps: "+abc" typed at the cursor, "-" the character before the cursor
    // deleted, "<" the cursor one character to the left, "=abc" typed over
    // the whole text.
    QTest::addColumn<QString>("ordine");
    QTest::addColumn<QStringList>("passi");
    QTest::newRow("un carattere per volta, poi indietro")
        << "opz1" << QStringList({"+r", "+o", "+s", "-", "-", "-", "+b"});
    QTest::newRow("testo cambiato in mezzo") << "opz1" << QStringList({"+rosi", "<", "<", "-", "+s", "=bi", "+a"});
    QTest::newRow("maiuscole e accenti") << "opz1" << QStringList({"+città", "-", "+À", "=CITTA", "=ß", "+e"});
    QTest::newRow("codice") << "opz2" << QStringList({"+1", "+0", "-", "+5", "=4", "-"});
    QTest::newRow("chiave di ricerca") << "opz3" << QStringList({"+r", "+o", "-", "+'"});
    QTest::newRow("codice fiscale") << "opz4" << QStringList({"+0", "+1", "-", "-", "+R"});
    QTest::newRow("colonna con la tabella, ordine discendente")
        << "opz5" << QStringList({"+s", "+r", "+l", "-", "-", "-"});
}

void TestExplorerBar::filtroDigitando()
{
    QFETCH(QString, ordine);
    QFETCH(QStringList, passi);
    const QList<std::pair<int, QString>> altri = {{40, QStringLiteral("Città Nuova srl")},
                                                  {41, QStringLiteral("CITTÀ ALTA snc")},
                                                  {42, QStringLiteral("Rossini & Figli")},
                                                  {43, QStringLiteral("Brossi srl")},
                                                  {44, QStringLiteral("Straße GmbH")}};
    for (const auto &[codice, nome] : altri)
        m_id.insert(nome, m_cartella->aggiungiCliente(codice, nome, QStringLiteral("0%1").arg(codice)));
    m_cartella->aggiungiCliente(105, QStringLiteral("Bianco Rosa"), QString(), 0, false);
    auto h = apri(opzioniElenco());
    tqExplorerBar *f = h->frame;
    PaginaMenu *p = f->HTMLMenu()->Pagina();
    p->Clicca(ordine);
    p->Clicca(QStringLiteral("chkFiltro"));
    QLineEdit *r = ricerca(*h);
    r->setFocus();
    // At every keystroke the list holds, in order, the rows of the filter
    // query of the text in the box (the whole list for an empty text), on
    // the first one.
    for (const QString &passo : passi) {
        // Accented letters too, one key each.
        const auto scrivi = [r](const QString &testo) {
            for (const QChar c : testo)
                QTest::sendKeyEvent(QTest::Click, r, Qt::Key_unknown, QString(c), Qt::NoModifier);
        };
        if (passo.startsWith(QLatin1Char('+'))) {
            scrivi(passo.mid(1));
        } else if (passo == QLatin1String("-")) {
            QTest::keyClick(r, Qt::Key_Backspace);
        } else if (passo == QLatin1String("<")) {
            QTest::keyClick(r, Qt::Key_Left);
        } else {
            r->selectAll();
            scrivi(passo.mid(1));
        }
        const QueryElenco::Query &q = f->QueryInVigore();
        if (r->text().isEmpty())
            QCOMPARE(q.testo, f->ComponiSqlElenco());
        else
            QCOMPARE(q.parametri.last().toString(), r->text());
        const QStringList attesi = nomiDellaQuery(m_cartella->database(), q);
        const QStringList elenco = nomi(f->ModelloElenco());
        QVERIFY2(elenco == attesi, qPrintable(QStringLiteral("«%1»: %2 invece di %3")
                                                  .arg(r->text(), elenco.join(QStringLiteral(" | ")),
                                                       attesi.join(QStringLiteral(" | ")))));
        QCOMPARE(nomeCorrente(f), attesi.value(0, QStringLiteral("<nessuna>")));
        QCOMPARE(h->dbgElenco->currentIndex().row(), attesi.isEmpty() ? -1 : 0);
        QCOMPARE(f->IDRecord(), attesi.isEmpty() ? 0 : m_id.value(attesi.first()));
    }
    QCOMPARE(m_messaggi->conteggio(), 0);
}

void TestExplorerBar::filtroRifiutatoDalDatabase()
{
    // The search column is in both tables of the list: the order takes the
    // list's own column of that name, the filter is refused by the database,
    // and the list stays as it was.
    m_cartella->scriviPagina(
        QStringLiteral("mnuProvaDoppia.HTM"),
        {{QStringLiteral("TotaleSchedeInput"), QStringLiteral("0")},
         {QStringLiteral("SqlSelect"), QStringLiteral("Rubrica.ID, Rubrica.RagioneSociale AS RagioneSociale")},
         {QStringLiteral("SqlFrom"), QStringLiteral("Rubrica INNER JOIN Rubrica AS Altra ON Altra.ID = Rubrica.ID")},
         {QStringLiteral("SqlWhere"), QString()},
         {QStringLiteral("TotaleChiaviRicerca"), QStringLiteral("1")},
         {QStringLiteral("ChiaveRicerca1"), QStringLiteral("RagioneSociale")},
         {QStringLiteral("TitoloElenco"), QStringLiteral("Clienti")},
         {QStringLiteral("TotaleColumnGrid"), QStringLiteral("0")}},
        QStringLiteral("<input type=\"text\" id=\"txtRicerca\" data-comando=\"#CMD:Ricerca\"/>"
                       "<input type=\"checkbox\" id=\"chkFiltro\" data-comando=\"#CMD:Filtro\"/>"));
    auto o = opzioniElenco();
    o.nome = QStringLiteral("frmProvaDoppia");
    o.nInput = 0;
    auto h = apri(o);
    tqExplorerBar *f = h->frame;
    QCOMPARE(f->ModelloElenco()->rowCount(), 6);
    f->HTMLMenu()->Pagina()->Clicca(QStringLiteral("chkFiltro"));
    digita(*h, QStringLiteral("ro"));
    QCOMPARE(f->ModelloElenco()->rowCount(), 6);
    QCOMPARE(f->QueryInVigore().testo, f->ComponiSqlElenco());
    QCOMPARE(m_messaggi->conteggio(), 0);
}

void TestExplorerBar::comandiDellaPagina()
{
    QStringList aperti;
    tqAmbiente::ImpostaApertura([&](const QString &a) { aperti << a; });
    auto h = apri(opzioniElenco());
    tqExplorerBar *f = h->frame;
    PaginaMenu *p = f->HTMLMenu()->Pagina();
    // Menu commands would close the window: the host keeps them here.
    h->suMenuComando = [](qint32 &nTipo, QString &, quint8 &, bool &annulla) { annulla = nTipo == 0; };
    h->eventi.clear();
    p->Clicca(QStringLiteral("mnuFatture"));
    p->Clicca(QStringLiteral("mnuSito"));
    p->ImpostaTitolo(QStringLiteral("vai#cmd:Scheda2"));
    p->ImpostaTitolo(QStringLiteral("#XYZ:Rubrica"));
    p->ImpostaTitolo(QStringLiteral("#DOC:Scheda2"));
    p->ImpostaTitolo(QString());
    QCOMPARE(h->eventi,
             QStringList({QStringLiteral("MenuComando(0,FatturaImmediata_2,0)"),
                          QStringLiteral("MenuComando(3,https://www.example.org/,0)"),
                          QStringLiteral("MenuComando(2,Scheda,2)"), QStringLiteral("MenuComando(0,Rubrica,0)"),
                          QStringLiteral("MenuComando(4,Scheda2,0)")}));
    QCOMPARE(aperti, QStringList({QStringLiteral("https://www.example.org/")}));
    // From the list a card's link shows no card: no record is open there.
    QCOMPARE(f->SchedaInput(), quint8(255));
    QVERIFY(!h->corInput1->isVisible());
    // Modifica opens the current row in the first card after asking the host.
    h->suMenuComando = nullptr;
    QVERIFY(f->PosizionaRecord(m_id.value(QStringLiteral("Rossi Mario"))));
    h->eventi.clear();
    p->Clicca(QStringLiteral("mnuModifica"));
    const int id = m_id.value(QStringLiteral("Rossi Mario"));
    QCOMPARE(h->eventi, QStringList({QStringLiteral("MenuComando(2,Modifica,0)"),
                                     QStringLiteral("SelezioneValidate(%1,2)").arg(id),
                                     QStringLiteral("SchedaCarica(%1,10 - Rossi Mario,1)").arg(id),
                                     QStringLiteral("SchedaVisualizza(2,0)")}));
    QCOMPARE(f->IDRecord(), id);
    QCOMPARE(f->EtichettaIntestazione()->text(), QStringLiteral("10 - Rossi Mario"));
    // On the open record a card's link shows its card with its own title.
    p->ImpostaTitolo(QStringLiteral("vai#cmd:Scheda2"));
    QCOMPARE(f->SchedaInput(), quint8(1));
    QVERIFY(h->corInput1->isVisible());
    QCOMPARE(f->EtichettaTitolo()->text(), QStringLiteral("Condizioni"));
    // The host can change the command before it runs.
    h->suMenuComando = [](qint32 &, QString &cComando, quint8 &nScheda, bool &) {
        if (cComando == QLatin1String("Scheda"))
            nScheda = 1;
    };
    h->eventi.clear();
    p->Clicca(QStringLiteral("itmScheda2"));
    QCOMPARE(h->eventi.last(), QStringLiteral("SchedaVisualizza(2,0)"));
    h->suMenuComando = nullptr;
    // A refusal of the host leaves the view and tells the page.
    h->suSelezioneValidate = [](qint32, bool &annulla, qint32) { annulla = true; };
    p->RiceviMessaggio(QStringLiteral("EditMode1"));
    p->Clicca(QStringLiteral("mnuModifica"));
    QCOMPARE(p->UltimoModo(), QStringLiteral("EditModeOFF"));
}

void TestExplorerBar::macroAlCambioDiVista()
{
    auto h = apri(opzioniElenco());
    tqExplorerBar *f = h->frame;
    PaginaMenu *p = f->HTMLMenu()->Pagina();
    const auto visibile = [&](const QString &id) { return p->Visibile(p->Trova(id)); };
    QVERIFY(visibile(QStringLiteral("notaElenco")));
    QVERIFY(visibile(QStringLiteral("notaSezionale")));
    QCOMPARE(p->Testo(QStringLiteral("valCliente")), QStringLiteral("0"));
    mDittaInLinea::ValoreSessione(QStringLiteral("IDCliente"), 57);
    mDittaInLinea::ValoreSessione(QStringLiteral("Sezionale"), QVariant::fromValue(qint16(0)));
    f->RisolviMacro();
    QCOMPARE(p->Testo(QStringLiteral("valCliente")), QStringLiteral("57"));
    QVERIFY(!visibile(QStringLiteral("notaSezionale")));
    // A card shown: tqElenco turns false.
    apriRecord(*h);
    p->Clicca(QStringLiteral("itmScheda1"));
    QVERIFY(!visibile(QStringLiteral("notaElenco")));
    QCOMPARE(p->Valore(QStringLiteral("txtInterfaceVB")), QStringLiteral("varIDCliente:57"));
    // While the user types in the search box, no message reaches the page.
    ricerca(*h)->setFocus();
    mDittaInLinea::ValoreSessione(QStringLiteral("IDCliente"), 58);
    f->RisolviMacro();
    QCOMPARE(p->Testo(QStringLiteral("valCliente")), QStringLiteral("57"));
    h->txtCodice->setFocus();
    QCOMPARE(p->Testo(QStringLiteral("valCliente")), QStringLiteral("58"));
    // An order chosen with a click on its option, the focus elsewhere: the
    // page keeps following the frame.
    p->Clicca(QStringLiteral("opz2"));
    QVERIFY(!ricerca(*h)->hasFocus());
    mDittaInLinea::ValoreSessione(QStringLiteral("IDCliente"), 59);
    f->RisolviMacro();
    QCOMPARE(p->Testo(QStringLiteral("valCliente")), QStringLiteral("59"));
    f->Visualizza(3);
    QVERIFY(visibile(QStringLiteral("notaElenco")));
}

void TestExplorerBar::nascondiMostraScheda()
{
    auto h = apri(opzioniElenco());
    tqExplorerBar *f = h->frame;
    PaginaMenu *p = f->HTMLMenu()->Pagina();
    f->NascondiSchedaInput(2);
    QVERIFY(!h->corInput1->isEnabled());
    apriRecord(*h);
    p->Clicca(QStringLiteral("itmScheda1"));
    // The page's own mode words no longer show the hidden card's items.
    QVERIFY(!p->Visibile(p->Trova(QStringLiteral("itmScheda2"))));
    QVERIFY(!f->HTMLMenu()->Controllo(QStringLiteral("itmScheda2"))->isVisible());
    QVERIFY(p->Visibile(p->Trova(QStringLiteral("itmScheda1"))));
    f->MostraSchedaInput(2);
    QVERIFY(h->corInput1->isEnabled());
    QVERIFY(p->Visibile(p->Trova(QStringLiteral("itmScheda2"))));
    // Sections open and close by name; one the page lacks is no error.
    f->ChiudiSezione(QStringLiteral("Operazioni"));
    QCOMPARE(p->Display(QStringLiteral("grpOperazioni")), QStringLiteral("none"));
    f->ChiudiSezione(QStringLiteral("Operazioni"));
    QCOMPARE(p->Display(QStringLiteral("grpOperazioni")), QStringLiteral("none"));
    f->ApriSezione(QStringLiteral("Operazioni"));
    QCOMPARE(p->Display(QStringLiteral("grpOperazioni")), QStringLiteral("block"));
    f->ApriSezione(QStringLiteral("Inesistente"));
}

void TestExplorerBar::stripEScheda()
{
    auto h = apri(opzioniElenco());
    tqExplorerBar *f = h->frame;
    PaginaMenu *p = f->HTMLMenu()->Pagina();
    TQInternalButton *strip = f->ButtonSchedaInterna();
    QVERIFY(strip);
    apriRecord(*h);
    p->Clicca(QStringLiteral("itmScheda1"));
    // "3*": all three buttons, right-aligned 100 twips under the card's grid.
    QVERIFY(strip->isVisible());
    QCOMPARE(strip->parentWidget(), static_cast<QWidget *>(h->corInput0));
    QVERIFY(strip->tqAggiungiVisible() && strip->tqModificaVisible() && strip->tqEliminaVisible());
    const double tpp = 1440.0 / f->logicalDpiY();
    QCOMPARE(strip->x() + strip->width(), h->grdInput0->x() + h->grdInput0->width());
    QCOMPARE(strip->y(), h->grdInput0->y() + h->grdInput0->height() + int(std::lround(100 / tpp)));
    QCOMPARE(strip->Pulsante(0)->focusPolicy(), Qt::NoFocus);
    // The second card has no buttons.
    p->Clicca(QStringLiteral("itmScheda2"));
    QVERIFY(!strip->isVisible());
    p->Clicca(QStringLiteral("itmScheda1"));

    // Aggiungi opens the inner card over the input card; the pane and the strip wait.
    h->eventi.clear();
    QTest::mouseClick(strip->Pulsante(0), Qt::LeftButton);
    QCOMPARE(h->eventi, QStringList({QStringLiteral("SchedaInternaVisualizza(0,1)")}));
    QVERIFY(h->corScheda0->isVisible());
    QVERIFY(!f->HTMLMenu()->parentWidget()->isEnabled());
    QVERIFY(!strip->Enabled());
    QCOMPARE(QApplication::focusWidget(), h->corScheda0->findChild<QWidget *>(QStringLiteral("txtInterno")));
    // EliminaScheda from the page closes it.
    p->ImpostaTitolo(QStringLiteral("#CMD:EliminaScheda"));
    QCOMPARE(h->eventi.last(), QStringLiteral("SchedaInternaElimina(0)"));
    QVERIFY(!h->corScheda0->isVisible());
    QVERIFY(f->HTMLMenu()->parentWidget()->isEnabled());
    QVERIFY(strip->Enabled());
    // An add refused by the host closes at once, as Chiudi would.
    h->suSchedaInternaVisualizza = [](quint8, qint32, bool &annulla) { annulla = true; };
    h->eventi.clear();
    f->cmdGrid_Click(0);
    QCOMPARE(h->eventi,
             QStringList({QStringLiteral("SchedaInternaVisualizza(0,1)"), QStringLiteral("SchedaInternaAnnulla(0)")}));
    QVERIFY(!h->corScheda0->isVisible());
    // Modifica opens whatever the host says; the cancel button takes the focus.
    f->cmdGrid_Click(1);
    QVERIFY(h->corScheda0->isVisible());
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(f->ButtonANNULLA()));
    f->cmdGrid_Click(2);
    QVERIFY(!h->corScheda0->isVisible());
    // A button the window switched off stays off once an inner card has come and gone.
    strip->tqEliminaEnabled(false);
    p->ImpostaTitolo(QStringLiteral("#CMD:ModificaScheda"));
    QVERIFY(h->corScheda0->isVisible());
    QVERIFY(!strip->Pulsante(0)->isEnabled());
    f->Conferma();
    QVERIFY(!h->corScheda0->isVisible());
    QVERIFY(strip->Pulsante(0)->isEnabled());
    QVERIFY(!strip->Pulsante(2)->isEnabled());
}

void TestExplorerBar::segnoSullaRigaDelLink_data()
{
    QTest::addColumn<int>("passo");
    QTest::newRow("scheda interna confermata") << int(PassoMenu::ConfermaInterna);
    QTest::newRow("scheda interna chiusa") << int(PassoMenu::ChiudiInterna);
    QTest::newRow("altra scheda") << int(PassoMenu::AltraScheda);
    QTest::newRow("scheda nascosta e mostrata") << int(PassoMenu::NascondiMostra);
    QTest::newRow("scheda nascosta e mostrata dall'elenco") << int(PassoMenu::NascondiMostraDallElenco);
}

void TestExplorerBar::segnoSullaRigaDelLink()
{
    QFETCH(int, passo);
    auto h = apri(opzioniElenco());
    tqExplorerBar *f = h->frame;
    tqMenuLaterale *riquadro = f->HTMLMenu();
    PaginaMenu *p = riquadro->Pagina();
    const auto posto = [&](const QString &id) {
        QWidget *w = riquadro->Controllo(id);
        return QRect(w->mapTo(riquadro->widget(), QPoint()), w->size());
    };
    // Where every link shows, in the pane's own coordinates.
    const auto posti = [&] {
        QCoreApplication::processEvents();
        QMap<QString, QRect> r;
        for (const char *id : {"mnuAggiungi", "mnuModifica", "mnuElimina", "itmScheda1", "itmScheda2", "mnuStampa",
                               "mnuFatture", "mnuSito"}) {
            if (riquadro->Controllo(QLatin1String(id))->isVisible())
                r.insert(QLatin1String(id), posto(QLatin1String(id)));
        }
        return r;
    };
    // The shown mark of a card sits right after its link, on the link's row.
    const auto segnoSullaRiga = [&](int scheda) {
        const QRect link = posto(QStringLiteral("itmScheda%1").arg(scheda));
        const QRect segno = posto(QStringLiteral("itmONScheda%1").arg(scheda));
        return riquadro->Controllo(QStringLiteral("itmONScheda%1").arg(scheda))->isVisible() &&
               segno.center().y() > link.top() && segno.center().y() < link.bottom() && segno.left() > link.right();
    };
    if (passo == int(PassoMenu::NascondiMostraDallElenco)) {
        const auto elenco = posti();
        f->NascondiSchedaInput(2);
        f->MostraSchedaInput(2);
        QCOMPARE(posti(), elenco);
        return;
    }
    apriRecord(*h);
    p->Clicca(QStringLiteral("itmScheda1"));
    const auto scheda = posti();
    QCOMPARE(scheda.size(), 6);
    QVERIFY(segnoSullaRiga(1));
    int segnata = 1;
    switch (PassoMenu(passo)) {
    case PassoMenu::ConfermaInterna:
        f->cmdGrid_Click(0);
        QVERIFY(h->corScheda0->isVisible());
        f->Conferma();
        break;
    case PassoMenu::ChiudiInterna:
        f->cmdGrid_Click(1);
        QVERIFY(h->corScheda0->isVisible());
        QTest::mouseClick(f->ButtonANNULLA(), Qt::LeftButton);
        break;
    case PassoMenu::AltraScheda:
        p->Clicca(QStringLiteral("itmScheda2"));
        segnata = 2;
        QVERIFY(!riquadro->Controllo(QStringLiteral("itmONScheda1"))->isVisible());
        break;
    default:
        f->NascondiSchedaInput(2);
        f->MostraSchedaInput(2);
        break;
    }
    QVERIFY(!h->corScheda0->isVisible());
    QCOMPARE(posti(), scheda);
    QVERIFY(segnoSullaRiga(segnata));
}

void TestExplorerBar::rileggeEPosiziona()
{
    auto h = apri(opzioniElenco());
    tqExplorerBar *f = h->frame;
    QVERIFY(f->PosizionaRecord(m_id.value(QStringLiteral("Zanetti Spa"))));
    QCOMPARE(nomeCorrente(f), QStringLiteral("Zanetti Spa"));
    // Inactive clients: the current row is not among them, so none is current.
    mDittaInLinea::ValoreSessione(QStringLiteral("SoloAttivi"), false);
    f->RileggeDatabase();
    QCOMPARE(nomi(f->ModelloElenco()), QStringList({QStringLiteral("Verdi Giuseppe")}));
    QCOMPARE(f->ParametriElenco(), QVariantList({true, false}));
    QCOMPARE(nomeCorrente(f), QStringLiteral("<nessuna>"));
    QCOMPARE(f->IDRecord(), 0);
    QVERIFY(!h->dbgElenco->currentIndex().isValid());
    // Back to the active ones: a row still listed stays current.
    QVERIFY(f->PosizionaRecord(m_id.value(QStringLiteral("Verdi Giuseppe"))));
    mDittaInLinea::ValoreSessione(QStringLiteral("SoloAttivi"), true);
    f->RileggeDatabase();
    QCOMPARE(f->ModelloElenco()->rowCount(), 5);
    QVERIFY(!f->PosizionaRecord(m_id.value(QStringLiteral("Verdi Giuseppe"))));
    QCOMPARE(f->IDRecord(), 0);
    QVERIFY(f->PosizionaRecord(m_id.value(QStringLiteral("Rossi Mario"))));
    f->RileggeDatabase();
    QCOMPARE(nomeCorrente(f), QStringLiteral("Rossi Mario"));
}

void TestExplorerBar::ripristinoDallaBarra()
{
    const int rossi = m_id.value(QStringLiteral("Rossi Mario"));
    tqMinimize::ImpostaRipristino(3, 2, rossi);
    {
        auto h = apri(opzioniElenco());
        PaginaMenu *p = h->frame->HTMLMenu()->Pagina();
        // The option is checked, not clicked: the order stays key 1.
        QVERIFY(p->Selezionato(QStringLiteral("opz2")));
        QCOMPARE(h->frame->ChiaveOrdine(), QStringLiteral("RagioneSociale"));
        QCOMPARE(nomeCorrente(h->frame), QStringLiteral("Rossi Mario"));
        QCOMPARE(tqMinimize::RipristinoVisualizza(), 0);
        QCOMPARE(tqMinimize::RipristinoRecord(), 0);
    }
    // An input card with its record comes back opened in that card.
    tqMinimize::ImpostaRipristino(2, 1, rossi);
    auto h = apri(opzioniElenco());
    QCOMPARE(h->frame->Visualizza(), 2);
    QCOMPARE(h->frame->SchedaInput(), quint8(1));
    QCOMPARE(h->frame->IDRecord(), rossi);
    QCOMPARE(h->eventi.mid(3), QStringList({QStringLiteral("SchedaVisualizza(3,255)"),
                                            QStringLiteral("SelezioneValidate(%1,2)").arg(rossi),
                                            QStringLiteral("SchedaCarica(%1,10 - Rossi Mario,2)").arg(rossi),
                                            QStringLiteral("SchedaVisualizza(2,1)")}));
}

PROVA_MAIN(TestExplorerBar)
} // namespace tst_explorerbar

#include "tst_explorerbar.moc"
