// The cases window offscreen, driven by its controls' names and its frame: a
// new case with its opening moment, the activities grid and its inner card,
// the save with the transfer to the charge queue, the delete, the details
// pane, the company-opening reminder's way in.
#include "support/AziendaPratiche.h"
#include "support/FinestraDiProva.h"

#include "cases/RegistraPratiche.h"
#include "cases/frmInterventiAssistenza.h"
#include "common/Orologio.h"
#include "common/ValoriSessione.h"
#include "database/ServiziAzienda.h"
#include "framework/GrigliaRighe.h"
#include "framework/tqExplorerBar.h"
#include "shell/RegistroFinestre.h"
#include "support/RaccoltaProve.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace tst_frminterventiassistenza {

// The tests share one shape: seed the archive through the company object, drive the window by
// control names and frame calls, then compare the recorded messages and the rows read back.
// Answers to questions are queued before the action that raises them. The tests build nothing on
// one another, because init makes a new company and a new window for each.
class TestFrmInterventiAssistenza : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void nuovaPratica();
    void salvataggioFallito();
    void modificataDaAltroPc();
    void grigliaAttivita();
    void schedaAttivita();
    void eliminaAttivita_data();
    void eliminaAttivita();
    void trasferimento_data();
    void trasferimento();
    void trasferimentoDiNuovo();
    void eliminaPratica_data();
    void eliminaPratica();
    void dettagli();
    void promemoriaApertura();

private:
    template <class T> T *controllo(const char *nome) const { return m_f->controllo<T>(QString::fromLatin1(nome)); }
    tqExplorerBar *frame() const { return m_f->frame(); }
    GrigliaRighe *griglia() const { return controllo<GrigliaRighe>("grdInput1"); }
    // The activities grid's columns: date, description, person, amount, code, state.
    QStringList righeAttivita() const { return m_f->righe(QStringLiteral("grdInput1")); }
    // A case of customer 7 with three activities: free, chargeable, charged.
    qint32 praticaConAttivita(const QDate &chiusura = QDate());
    void apriAttivita(qint32 idPratica);

    // Declared before the window, so that it is destroyed after it even if cleanup does not run:
    // members go in reverse order, and the window's fixture was given the address of this object's
    // messaggi.
    std::unique_ptr<AziendaPratiche> m_a;
    std::unique_ptr<FinestraDiProva<frmInterventiAssistenza>> m_f;
    // ID of the charge row that praticaConAttivita creates. init does not reset it, so it means
    // something only after that helper has run in the same test.
    qint32 m_addebitato = 0;
};

// The company comes first because the window's fixture takes a pointer to its messaggi, and the
// clock is fixed before the window exists so that nothing in it can read the real time.
void TestFrmInterventiAssistenza::init()
{
    m_a = std::make_unique<AziendaPratiche>();
    m_a->copiaPagine();
    // The twelve seconds matter: the card shows 14.30 while the row must hold 14:30:12, so
    // nuovaPratica can tell the stored moment from the displayed one.
    Orologio::Imposta([] { return QDateTime(QDate(2024, 3, 5), QTime(14, 30, 12)); });
    m_a->clienteConTelefono(7, QStringLiteral("Rossi Srl"), QStringLiteral("0612345678"));
    // The code is padded on the left to five characters. The tests type and read "22" in the
    // window but expect "   22" in the tables, so a change to the padding shows up in the stored
    // rows.
    m_a->siglaIva(QStringLiteral("   22"), Currency::daUnita(22), 0, QStringLiteral("Iva 22%"));
    m_f = std::make_unique<FinestraDiProva<frmInterventiAssistenza>>(&m_a->messaggi);
}

void TestFrmInterventiAssistenza::cleanup()
{
    // The window goes before the company whose messages it uses, and the clock's function is
    // replaced in between, so the fixed moment is not left behind for later code.
    m_f.reset();
    Orologio::Imposta({});
    m_a.reset();
}

// The three amounts differ, 10, 100 and 30, so that a total per state tells which activity went
// into it. A null closing date, the default, leaves the case open.
qint32 TestFrmInterventiAssistenza::praticaConAttivita(const QDate &chiusura)
{
    const qint32 idp = m_a->pratica(7, QStringLiteral("Rete lenta"), chiusura);
    // Created before the activities because the third one needs its ID. It also means the charge
    // queue already holds one row, which is why the delete tests expect a count of 1 there
    // afterwards.
    m_addebitato = m_a->importo(7, Currency::daUnita(30));
    // No VAT code, no charge flag and no date of its own: it appears as "pro-memoria", and with
    // the helper's default date it shows as 06/03/24, ahead of the other two.
    m_a->attivita(idp, {.descrizione = QStringLiteral("Sopralluogo"), .importo = Currency::daUnita(10)});
    // The text is long on purpose: grigliaAttivita checks the wrap flag on this very cell, row 2
    // column 2.
    m_a->attivita(idp, {.descrizione = QStringLiteral("Cablaggio del piano terra con nuovi cavi di rete"),
                        .importo = Currency::daUnita(100),
                        .siglaIva = QStringLiteral("   22"),
                        .daAddebitare = true,
                        .data = QDate(2024, 3, 7)});
    // Flag and VAT code are the same as in the activity above; the link to a charge row is what
    // turns its state from "da Addebitare" into "Addebitato" and locks its amount on the card.
    m_a->attivita(idp, {.descrizione = QStringLiteral("Switch"),
                        .importo = Currency::daUnita(30),
                        .siglaIva = QStringLiteral("   22"),
                        .daAddebitare = true,
                        .idImporto = m_addebitato,
                        .data = QDate(2024, 3, 8)});
    return idp;
}

// Brings the window to the activities card of a stored case. A QCOMPARE that fails here returns
// from this helper alone; the failure is recorded, but the calling test runs on.
void TestFrmInterventiAssistenza::apriAttivita(qint32 idPratica)
{
    m_f->apri();
    m_f->apriRecord(idPratica);
    frame()->SchedaInput(1);
    QCOMPARE(frame()->SchedaInput(), quint8(1));
}

void TestFrmInterventiAssistenza::nuovaPratica()
{
    m_f->apri();
    QCOMPARE(m_f->messaggiAvvio(), QStringList());
    tqExplorerBar *f = frame();
    QCOMPARE(f->NumeroSchedeInput(), quint8(3));
    QCOMPARE(f->aDatis().Conteggio(), 16);
    // The position in this list is the stored value: index 3, "Priorità Massima", is read back
    // below as Priorita 3. Reordering the items would change the meaning of cases already stored.
    auto *priorita = controllo<QComboBox>("cmbPriorita");
    QStringList testi;
    for (int i = 0; i < priorita->count(); ++i)
        testi << priorita->itemText(i);
    QCOMPARE(testi, (QStringList{QStringLiteral("Nessuna Priorità "), QStringLiteral("Priorità Bassa"),
                                 QStringLiteral("Priorità Media"), QStringLiteral("Priorità Massima")}));

    m_f->comando(QStringLiteral("#CMD:Aggiungi"));
    QCOMPARE(f->Visualizza(), 2);
    QCOMPARE(controllo<QLabel>("etcLabel19")->text(), QStringLiteral("05/03/2024 ore 14.30"));
    // This label carries the case's ID, which a new case does not have yet. After the save and the
    // reopening it must show the ID read from the table.
    QVERIFY(!controllo<QLabel>("etcLabel18")->isVisible());

    // The documents card waits for the customer.
    f->SchedaInput(2);
    // The refusal leaves the frame on card 0. The same move to card 2 is repeated at the end of
    // the test, once the customer is stored, and then it must succeed without a message.
    QCOMPARE(m_a->messaggi.testi(), QStringList{QStringLiteral("Cliente obbligatorio!")});
    QCOMPARE(m_a->messaggi.ultima().stile, int(tqSistema::vbCritical));
    QCOMPARE(m_a->messaggi.ultima().titolo, QStringLiteral("Pratiche Clienti"));
    QCOMPARE(f->SchedaInput(), quint8(0));
    // Emptied here so that the check after the save, which expects no messages at all, does not
    // find the refusal just provoked.
    m_a->messaggi.azzera();

    // The moment passes while the user types: the case keeps the one it was started at.
    Orologio::Imposta([] { return QDateTime(QDate(2024, 3, 5), QTime(15, 10)); });
    auto *cliente = controllo<QLineEdit>("txtCliente");
    cliente->setText(QStringLiteral("7"));
    bool cancel = false;
    // The check is called directly rather than left to a change of focus. It reports a refusal
    // through cancel, which must stay false for customer 7, and it fills the phone label:
    // 0612345678 is shown in groups of three from the left, 061 234 567 8.
    f->DatiValidate(cancel, 0);
    QVERIFY(!cancel);
    QCOMPARE(controllo<QLabel>("etcLabel23")->text(), QStringLiteral("061 234 567 8"));
    controllo<QPlainTextEdit>("txtOggetto")->setPlainText(QStringLiteral("Stampante guasta"));
    priorita->setCurrentIndex(3);
    m_f->ok();
    QCOMPARE(m_a->messaggi.testi(), QStringList());
    // The archive held no case before, so the highest ID is that of the case just saved.
    const qint32 id = m_a->valore(QStringLiteral("SELECT max(ID) FROM Pratiche")).toInt();
    // In SQLite a NULL operand makes the whole || chain NULL, so the closing date, which is NULL
    // on an open case, needs ifnull. The opening moment must be 14:30:12, not the 15:10 the clock
    // shows at the time of saving.
    QCOMPARE(m_a->valore(QStringLiteral("SELECT codRubrica || '|' || Oggetto || '|' || DataApertura || '|' || "
                                        "Priorita || '|' || ifnull(DataChiusura, 'NULL') FROM Pratiche WHERE ID = ?"),
                         {id})
                 .toString(),
             QStringLiteral("7|Stampante guasta|2024-03-05 14:30:12|3|NULL"));
    QCOMPARE(m_a->righe(QStringLiteral("Interventi")), 0);

    // Stored, its customer stays.
    if (f->Visualizza() == 2)
        m_f->annulla();
    m_f->apriRecord(id);
    QVERIFY(!cliente->isEnabled());
    QCOMPARE(controllo<QLabel>("etcLabel18")->text(), QString::number(id));
    QCOMPARE(controllo<QLabel>("etcLabel19")->text(), QStringLiteral("05/03/2024 ore 14.30"));
    QCOMPARE(priorita->currentIndex(), 3);
    QCOMPARE(controllo<QLabel>("etcLabel20")->text(), QStringLiteral("Rossi Srl"));
    f->SchedaInput(2);
    QCOMPARE(f->SchedaInput(), quint8(2));
    QCOMPARE(m_a->messaggi.conteggio(), 0);
}

void TestFrmInterventiAssistenza::salvataggioFallito()
{
    // The trigger makes the insert fail inside the database: RAISE(ABORT) undoes the statement and
    // hands its text back as the error, which the user's message must then contain. Opening the
    // window and starting a new card insert nothing, so they are not affected.
    m_a->connessione()->Esegui(QStringLiteral("CREATE TRIGGER guasto BEFORE INSERT ON Pratiche "
                                              "BEGIN SELECT RAISE(ABORT, 'archivio in sola lettura'); END"));
    m_f->apri();
    m_f->comando(QStringLiteral("#CMD:Aggiungi"));
    controllo<QLineEdit>("txtCliente")->setText(QStringLiteral("7"));
    controllo<QPlainTextEdit>("txtOggetto")->setPlainText(QStringLiteral("Stampante guasta"));
    m_f->ok();
    // Told why, and the card stays as typed, still new.
    QCOMPARE(m_a->messaggi.conteggio(), 1);
    QVERIFY(m_a->messaggi.ultima().testo.contains(QStringLiteral("archivio in sola lettura")));
    QCOMPARE(frame()->Visualizza(), 2);
    // An ID of 0 says that the card still has no stored row, so a second OK would be a new attempt
    // at the insert and not an update.
    QCOMPARE(frame()->IDRecord(), 0);
    QCOMPARE(controllo<QPlainTextEdit>("txtOggetto")->toPlainText(), QStringLiteral("Stampante guasta"));
    QCOMPARE(m_a->righe(QStringLiteral("Pratiche")), 0);
}

// Two connections to the same archive: the window reads the case, the other one changes it, and
// the window then saves from what it read earlier. The save must be refused as a whole, not merged
// field by field.
void TestFrmInterventiAssistenza::modificataDaAltroPc()
{
    const qint32 idp = praticaConAttivita();
    m_f->apri();
    m_f->apriRecord(idp);
    controllo<QPlainTextEdit>("txtAnnotazioni")->setPlainText(QStringLiteral("Richiamare"));
    // Must come after apriRecord: done earlier, the window would read the changed row and there
    // would be no conflict. No WHERE is needed, since the case is the only one in the table.
    m_a->altroPc()->Esegui(QStringLiteral("UPDATE Pratiche SET Oggetto = 'Cambiato da altri'"));
    m_f->ok();
    // Told, the card kept as typed, the other user's change kept.
    QCOMPARE(m_a->messaggi.testi(), QStringList{ArchivioPratiche::MessaggioModificataDaAltri});
    QCOMPARE(frame()->Visualizza(), 2);
    QCOMPARE(controllo<QPlainTextEdit>("txtAnnotazioni")->toPlainText(), QStringLiteral("Richiamare"));
    // The empty part after the bar shows that the typed note did not reach the row. Had Note been
    // NULL the joined text would be NULL too and the comparison would fail.
    QCOMPARE(m_a->valore(QStringLiteral("SELECT Oggetto || '|' || Note FROM Pratiche WHERE ID = ?"), {idp}).toString(),
             QStringLiteral("Cambiato da altri|"));
}

// Checks the same three activities in three places: the totals on the case card, the texts in the
// grid and the full records kept by the window.
void TestFrmInterventiAssistenza::grigliaAttivita()
{
    const qint32 idp = praticaConAttivita();
    m_f->apri();
    m_f->apriRecord(idp);
    // The case card sums the activities by state.
    QCOMPARE(controllo<QLabel>("TotaleProMemoria")->text(), QStringLiteral("10,00"));
    QCOMPARE(controllo<QLabel>("TotaleProntoAddebito")->text(), QStringLiteral("100,00"));
    QCOMPARE(controllo<QLabel>("TotaleAddebitato")->text(), QStringLiteral("30,00"));
    QCOMPARE(controllo<QLabel>("TotaleFatturato")->text(), QStringLiteral("0,00"));
    QCOMPARE(controllo<QLabel>("etcLabel23")->text(), QStringLiteral("061 234 567 8"));
    // The link leads to the activities.
    QTest::mouseClick(controllo<QPushButton>("etcInterventi"), Qt::LeftButton);
    QCOMPARE(frame()->SchedaInput(), quint8(1));

    // The grid shows its six columns; what else an activity holds stays in
    // the card's rows, none in hidden cells.
    GrigliaRighe *g = griglia();
    QCOMPARE(g->Colonne(), 6);
    for (int c = 1; c <= 6; ++c)
        QVERIFY(g->ColonnaVisibile(c));
    QCOMPARE(righeAttivita(),
             (QStringList{QStringLiteral("06/03/24|Sopralluogo|MR|10,00 ||pro-memoria"),
                          QStringLiteral("07/03/24|Cablaggio del piano terra con nuovi cavi di rete|MR|100,00 |22|"
                                         "da Addebitare"),
                          QStringLiteral("08/03/24|Switch|MR|30,00 |22|Addebitato")}));
    // Grid rows and columns count from 1. The cell's value is a Currency, while its text is
    // "100,00 " with a trailing space, so calculations should start from the value and not from
    // the text.
    QCOMPARE(g->ValoreCella(2, 4), Currency::daUnita(100));
    // The vector counts from 0 while the grid counts from 1: attivita[2] is grid row 3, the
    // charged one, and attivita[1] is row 2. Both must keep the same order.
    const std::vector<Attivita> &attivita = m_f->finestra()->AttivitaScheda();
    QCOMPARE(attivita.size(), size_t(3));
    QCOMPARE(attivita[2].idImportoDaFatturare, m_addebitato);
    QVERIFY(attivita[1].daAddebitare);
    // A bitwise test, since the format may hold other flags besides the wrap.
    QVERIFY(g->FormatoTestoCella(2, 2) & GrigliaRighe::ACapo);
    QCOMPARE(g->RigaCorrente(), 1);
    // Fixed widths, no less than their headings need; the description takes the rest.
    int fisse = 0;
    for (const auto &[colonna, larghezza] :
         {std::pair{1, 60}, std::pair{3, 80}, std::pair{4, 60}, std::pair{5, 30}, std::pair{6, 100}}) {
        // The listed width is a minimum: for column 5, with 30 listed, a heading that needs 42
        // gives 42. Heading widths depend on the font, so the expected value is computed from the
        // grid and not written as a number.
        const int attesa = std::max(larghezza, g->LarghezzaIntestazione(colonna));
        QCOMPARE(g->LarghezzaColonna(colonna), attesa);
        fisse += attesa;
    }
    // The fixed columns take at least 60+80+60+30+100 = 330. When the grid has less room than that
    // the difference is negative, and the description column stops at 0.
    QCOMPARE(g->LarghezzaColonna(2), std::max(0, g->LarghezzaDisponibile() - fisse));
}

// One long sequence on the same case: add an activity, refuse a bad one, change a charged one,
// reopen a free one, then save. The row numbers and the final stored list depend on the steps that
// went before.
void TestFrmInterventiAssistenza::schedaAttivita()
{
    const qint32 idp = praticaConAttivita();
    apriAttivita(idp);
    tqExplorerBar *f = frame();

    // A new activity: today, the times typed as digits.
    f->cmdGrid_Click(0);
    // The inner card's state is 2 while an activity is being edited and 0 once it is closed; the
    // rest of the test follows the card through these two values.
    QCOMPARE(f->StatoSchedaInterna(), 2);
    QCOMPARE(controllo<QLineEdit>("txtDataIntervento")->text(), QStringLiteral("05/03/2024"));
    QVERIFY(!controllo<QLabel>("lblNrAttivita")->isVisible());
    auto *da = controllo<QLineEdit>("txtDa");
    auto *a = controllo<QLineEdit>("txtA");
    // Typed key by key so that the field's own handling takes part: the x is dropped, the digits
    // 0, 9, 3 and 0 remain, and the point is put in to give 09.30.
    QTest::keyClicks(da, QStringLiteral("0x930"));
    QCOMPARE(da->text(), QStringLiteral("09.30"));
    // Left incomplete on purpose: the hour alone must be completed to 11.00 when the activity is
    // confirmed, as the check on the added record shows.
    QTest::keyClicks(a, QStringLiteral("11"));
    controllo<QPlainTextEdit>("txtLavoro")->setPlainText(QStringLiteral("Configurazione"));
    controllo<QLineEdit>("txtImportoAttivita")->setText(QStringLiteral("45,50"));
    controllo<QCheckBox>("chkDaAddebitare")->setChecked(true);
    QCOMPARE(controllo<QLabel>("lblStatoAttivita")->text(), QStringLiteral("da Addebitare"));
    // A chargeable amount needs its VAT code.
    m_f->ok();
    QCOMPARE(m_a->messaggi.testi(),
             QStringList{QStringLiteral("Sigla Iva obbligatoria in presenza di importo e di casella barrata!")});
    QCOMPARE(m_a->messaggi.ultima().stile, int(tqSistema::vbCritical));
    QCOMPARE(f->StatoSchedaInterna(), 2);
    m_a->messaggi.azzera();
    controllo<QLineEdit>("txtSiglaIva")->setText(QStringLiteral("22"));
    // With the inner card open, OK confirms the activity and puts it in the grid. The case is
    // saved by the later OK, given after going back to card 0.
    m_f->ok();
    QCOMPARE(m_a->messaggi.testi(), QStringList());
    QCOMPARE(f->StatoSchedaInterna(), 0);
    // Dated 05/03, earlier than the other three, yet it is the last row: a new activity is
    // appended, not sorted by date. The person column is empty because the test did not fill it
    // in.
    QCOMPARE(righeAttivita().last(), QStringLiteral("05/03/24|Configurazione||45,50 |22|da Addebitare"));
    const Attivita &aggiunta = m_f->finestra()->AttivitaScheda().at(3);
    QCOMPARE(aggiunta.inizio + QLatin1Char('-') + aggiunta.fine, QStringLiteral("09.30-11.00"));
    QCOMPARE(griglia()->RigaCorrente(), 4);

    // A time refused keeps the card open.
    f->cmdGrid_Click(0);
    // Hours end at 23, so 24.00 must be refused when the activity is confirmed. setText sets the
    // whole text at once, without the key by key typing used above.
    controllo<QLineEdit>("txtDa")->setText(QStringLiteral("24.00"));
    m_f->ok();
    QCOMPARE(f->StatoSchedaInterna(), 2);
    // Chiudi leaves the grid as it was.
    m_f->annulla();
    QCOMPARE(f->StatoSchedaInterna(), 0);
    QCOMPARE(griglia()->Righe(), 4);

    // A charged activity keeps its amount, code and box; its text still changes.
    griglia()->RigaCorrente(3);
    // Opens the activity of the current row, so the row has to be chosen first.
    f->ModificaSchedaInterna();
    QCOMPARE(f->StatoSchedaInterna(), 2);
    QVERIFY(controllo<QLabel>("lblNrAttivita")->isVisible());
    QVERIFY(!controllo<QLineEdit>("txtImportoAttivita")->isEnabled());
    QVERIFY(!controllo<QLineEdit>("txtSiglaIva")->isEnabled());
    QVERIFY(!controllo<QCheckBox>("chkDaAddebitare")->isEnabled());
    QCOMPARE(controllo<QLabel>("lblDescrizioneIva")->text(), QStringLiteral("Iva 22%"));
    controllo<QPlainTextEdit>("txtLavoro")->setPlainText(QStringLiteral("Switch sostituito"));
    m_f->ok();
    QCOMPARE(f->StatoSchedaInterna(), 0);

    // A free one opens with everything enabled.
    griglia()->RigaCorrente(2);
    f->ModificaSchedaInterna();
    // The same controls were disabled a moment ago for the charged activity. They have to be
    // enabled again for each activity opened, or the lock of row 3 would remain on row 2.
    QVERIFY(controllo<QLineEdit>("txtImportoAttivita")->isEnabled());
    QCOMPARE(controllo<QLineEdit>("txtImportoAttivita")->text(), QStringLiteral("100,00"));
    m_f->ok();

    // Saving makes the stored activities the grid's; the charged one keeps its link.
    f->SchedaInput(0);
    m_f->ok();
    // The last field is the linked charge row, 0 when there is none. The changed text of the third
    // activity must not cost it its link, otherwise it would count as still to be charged and
    // could be transferred twice.
    QCOMPARE(m_a->righeAttivita(idp),
             (QStringList{QStringLiteral("Sopralluogo|10,00|||0"),
                          QStringLiteral("Cablaggio del piano terra con nuovi cavi di rete|100,00|   22|x|0"),
                          QStringLiteral("Switch sostituito|30,00|   22|x|%1").arg(m_addebitato),
                          QStringLiteral("Configurazione|45,50|   22|x|0")}));
    // A time is stored as a full date and time on 1899-12-30, the zero day of OLE dates: 09.30
    // becomes 1899-12-30 09:30:00. Code that reads these columns must ignore the date part.
    QCOMPARE(m_a->valore(QStringLiteral("SELECT InizioOre || '-' || FineOre FROM Interventi WHERE Descrizione = ?"),
                         {QStringLiteral("Configurazione")})
                 .toString(),
             QStringLiteral("1899-12-30 09:30:00-1899-12-30 11:00:00"));
}

void TestFrmInterventiAssistenza::eliminaAttivita_data()
{
    QTest::addColumn<quint8>("risposta");
    QTest::addColumn<int>("rimaste");
    QTest::newRow("Sì") << quint8(tqSistema::vbYes) << 2;
    QTest::newRow("No") << quint8(tqSistema::vbNo) << 3;
}

void TestFrmInterventiAssistenza::eliminaAttivita()
{
    QFETCH(quint8, risposta);
    QFETCH(int, rimaste);
    const qint32 idp = praticaConAttivita();
    apriAttivita(idp);
    // Even a charged activity may go; its charge row stays in the queue.
    griglia()->RigaCorrente(3);
    // Queued before the click, because the question is put and answered inside cmdGrid_Click.
    m_a->messaggi.rispondi({risposta});
    frame()->cmdGrid_Click(2);
    QCOMPARE(m_a->messaggi.testi(),
             QStringList{QStringLiteral("Confermi l'eliminazione dell'attività\r\nSwitch del 08/03/24?")});
    // The style is a sum of flags. The second button is the default, so pressing Enter without
    // reading means No and deletes nothing.
    QCOMPARE(m_a->messaggi.ultima().stile,
             int(tqSistema::vbYesNo + tqSistema::vbQuestion + tqSistema::vbDefaultButton2));
    QCOMPARE(griglia()->Righe(), rimaste);
    // Leaving the card after a delete asks whether to save it.
    m_a->messaggi.azzera();
    // Queued for both data rows but used only after a Yes: with No the card is unchanged and
    // annulla closes it without a question, hence the 0 or 1 messages expected below.
    m_a->messaggi.rispondi({tqSistema::vbYes});
    m_f->annulla();
    QCOMPARE(m_a->messaggi.conteggio(), rimaste == 3 ? 0 : 1);
    if (frame()->Visualizza() == 2)
        m_f->ok();
    QCOMPARE(m_a->righeAttivita(idp).size(), rimaste);
    QCOMPARE(m_a->righe(QStringLiteral("ImportiDaFatturare")), 1);
}

void TestFrmInterventiAssistenza::trasferimento_data()
{
    QTest::addColumn<QDate>("chiusura");
    QTest::addColumn<quint8>("risposta");
    QTest::addColumn<QStringList>("messaggi");
    QTest::addColumn<QStringList>("importi");

    // Two rows and not three: of the activities the test creates, 100 and -20 count, while the one
    // at 0 has nothing to charge. The count is part of the text, so it is checked along with the
    // wording.
    const QString domanda =
        QStringLiteral("La Pratica risulta chiusa, ma sono presenti 2 righe non ancora esportate.\r\n\r\nVuoi "
                       "trasferire le righe nella scheda 'Addebiti da Fatturare' del Cliente?");
    // The discount goes to the queue with its sign, as -20,00. The test is therefore on an amount
    // other than zero, not on a positive one.
    QTest::newRow("Sì") << QDate(2024, 3, 20) << quint8(tqSistema::vbYes)
                        << QStringList{domanda, QStringLiteral("Sono stati aggiunte 2 righe in Rubrica Clienti, nella "
                                                               "scheda 'Addebiti da Fatturare'")}
                        << QStringList{QStringLiteral("7|Intervento|100,00|   22|22,00|0|0"),
                                       QStringLiteral("7|Sconto|-20,00|   22|22,00|0|0")};
    QTest::newRow("No") << QDate(2024, 3, 20) << quint8(tqSistema::vbNo) << QStringList{domanda} << QStringList();
    // The Yes is queued here too, but an open case must not put the question: no message and no
    // charge, although its activities are chargeable.
    QTest::newRow("aperta") << QDate() << quint8(tqSistema::vbYes) << QStringList() << QStringList();
}

void TestFrmInterventiAssistenza::trasferimento()
{
    QFETCH(QDate, chiusura);
    QFETCH(quint8, risposta);
    QFETCH(QStringList, messaggi);
    QFETCH(QStringList, importi);
    const qint32 idp = m_a->pratica(7, QStringLiteral("Rete"), chiusura);
    for (const auto &[descrizione, importo] : {std::pair{"Intervento", 100}, {"Sconto", -20}, {"Gratuito", 0}})
        m_a->attivita(idp, {.descrizione = QString::fromLatin1(descrizione),
                            .importo = Currency::daUnita(importo),
                            .siglaIva = QStringLiteral("   22"),
                            .daAddebitare = true});
    m_f->apri();
    m_f->apriRecord(idp);
    m_a->messaggi.rispondi({risposta});
    m_f->ok();
    QCOMPARE(m_a->messaggi.testi(), messaggi);
    if (!messaggi.isEmpty()) {
        QCOMPARE(m_a->messaggi.richieste().first().stile, int(tqSistema::vbYesNo + tqSistema::vbQuestion));
        QCOMPARE(m_a->messaggi.richieste().first().titolo, QStringLiteral("Pratiche Clienti"));
    }
    if (messaggi.size() > 1)
        QCOMPARE(m_a->messaggi.ultima().titolo, QStringLiteral("Esportazione Addebiti"));
    QCOMPARE(m_a->importi(), importi);

    // Saved again: asked again only while something is left to transfer.
    m_a->messaggi.azzera();
    // Leaves the card if it is still open for editing, so that apriRecord reads the case again as
    // it was stored.
    if (frame()->Visualizza() == 2)
        m_f->annulla();
    m_f->apriRecord(idp);
    m_a->messaggi.rispondi({tqSistema::vbNo});
    m_f->ok();
    // After "No" nothing was transferred and the question, the first of the expected messages,
    // comes back. After "Sì" the activities are linked and there is no message. For the open case
    // mid(0, 1) of an empty list is again empty.
    QCOMPARE(m_a->messaggi.testi(), importi.isEmpty() ? messaggi.mid(0, 1) : QStringList());
}

void TestFrmInterventiAssistenza::trasferimentoDiNuovo()
{
    const qint32 idp = m_a->pratica(7, QStringLiteral("Rete"), QDate(2024, 3, 20));
    m_a->attivita(idp, {.descrizione = QStringLiteral("Intervento"),
                        .importo = Currency::daUnita(100),
                        .siglaIva = QStringLiteral("   22"),
                        .daAddebitare = true,
                        .idImporto = m_a->importo(7, Currency::daUnita(100))});
    // The queue's windows delete the charge row: opening the window frees the activity.
    m_a->connessione()->Esegui(QStringLiteral("DELETE FROM ImportiDaFatturare"));
    // The charge row must be gone before this call, since the link is checked while the window
    // opens; the activity still carries the ID of a row that no longer exists.
    m_f->apri();
    m_f->apriRecord(idp);
    frame()->SchedaInput(1);
    QCOMPARE(righeAttivita(), QStringList{QStringLiteral("06/03/24|Intervento|MR|100,00 |22|da Addebitare")});
    frame()->SchedaInput(0);
    m_a->messaggi.rispondi({tqSistema::vbYes});
    m_f->ok();
    // The question and then the confirmation. The freed activity counts as one row to transfer,
    // and the queue, emptied above, ends with one row and not two.
    QCOMPARE(m_a->messaggi.conteggio(), 2);
    QVERIFY(m_a->messaggi.testi().first().contains(QStringLiteral("sono presenti 1 righe")));
    QCOMPARE(m_a->importi(), QStringList{QStringLiteral("7|Intervento|100,00|   22|22,00|0|0")});
}

void TestFrmInterventiAssistenza::eliminaPratica_data()
{
    QTest::addColumn<quint8>("risposta");
    QTest::addColumn<bool>("eliminata");
    QTest::newRow("Sì") << quint8(tqSistema::vbYes) << true;
    QTest::newRow("No") << quint8(tqSistema::vbNo) << false;
}

void TestFrmInterventiAssistenza::eliminaPratica()
{
    QFETCH(quint8, risposta);
    QFETCH(bool, eliminata);
    // The case is closed and still has an activity to charge, so it would prompt the transfer
    // question on a save. A delete must put its own question and no other.
    const qint32 idp = praticaConAttivita(QDate(2024, 3, 20));
    // A catalogue row tied to the case by IDPratica. It has to survive the delete, like the charge
    // row: the delete removes the case and its activities and leaves what belongs to the customer.
    m_a->InserisciRiga(QStringLiteral("CatalogoAllegati"),
                       {{"codRubrica", 7}, {"NomeFile", QStringLiteral("verbale")}, {"IDPratica", idp}});
    m_f->apri();
    // The delete works on the case selected in the list; the card is not opened first.
    QVERIFY(frame()->PosizionaRecord(idp));
    m_a->messaggi.rispondi({risposta});
    m_f->comando(QStringLiteral("#CMD:Elimina"));
    QCOMPARE(m_a->messaggi.testi(),
             QStringList{QStringLiteral("Confermi l'eliminazione della pratica\r\n%1 del 01/03/2024 del cliente\r\n"
                                        "Rossi Srl?")
                             .arg(idp)});
    QCOMPARE(m_a->messaggi.ultima().stile,
             int(tqSistema::vbYesNo + tqSistema::vbQuestion + tqSistema::vbDefaultButton2));
    QCOMPARE(m_a->righe(QStringLiteral("Pratiche")), eliminata ? 0 : 1);
    QCOMPARE(m_a->righe(QStringLiteral("Interventi")), eliminata ? 0 : 3);
    QCOMPARE(m_a->righe(QStringLiteral("CatalogoAllegati")), 1);
    QCOMPARE(m_a->righe(QStringLiteral("ImportiDaFatturare")), 1);
}

void TestFrmInterventiAssistenza::dettagli()
{
    const qint32 prima = m_a->pratica(7, QStringLiteral("Rete <lenta> & instabile"));
    const qint32 seconda = m_a->pratica(7, QStringLiteral("Stampante"));
    m_f->apri();
    // Reads the session value again at each call, so every check sees what the latest move in the
    // list has written there.
    const auto dettagli = [] { return mDittaInLinea::ValoriSessione(QStringLiteral("HtmlDettagli")).toString(); };
    QVERIFY(frame()->PosizionaRecord(prima));
    // The subject is user text placed in HTML: without the escaping, <lenta> would be taken as a
    // tag and vanish from the pane.
    QVERIFY(dettagli().contains(QStringLiteral("<BR>Rete &lt;lenta&gt; &amp; instabile</p>")));
    QVERIFY(frame()->PosizionaRecord(seconda));
    QVERIFY(dettagli().contains(QStringLiteral("<BR>Stampante</p>")));
    // While the search box is in use the pane stays empty.
    m_f->comando(QStringLiteral("#CMD:RicercaFocus"));
    QCOMPARE(dettagli(), QString());
    // The selection still moves while the search box is in use, but it must not fill the pane
    // again.
    QVERIFY(frame()->PosizionaRecord(prima));
    QCOMPARE(dettagli(), QString());
}

void TestFrmInterventiAssistenza::promemoriaApertura()
{
    // The registry is shared by the whole program. It is emptied before and after, so that windows
    // registered elsewhere do not affect this test and its own do not outlive it.
    RegistroFinestre::Azzera();
    RegistraPratiche([](const QString &nome, std::function<QWidget *(QWidget *)> fabbrica) {
        RegistroFinestre::Registra(nome, std::move(fabbrica));
    });
    AmbienteFinestre ambiente;
    bool modale = false;
    QTimer chiusura;
    // The call that shows the window returns when the window closes, so the checks have to run
    // from inside its event loop. The timer looks every 10 ms, waits for the frame to be ready,
    // notes the modality and closes the window.
    QObject::connect(&chiusura, &QTimer::timeout, [&modale] {
        auto *w = qobject_cast<frmInterventiAssistenza *>(
            RegistroFinestre::Aperta(QStringLiteral("frmInterventiAssistenza")));
        // Closing before the frame is initialised would cut the start-up short, so an early tick
        // simply waits for the next one.
        if (!w || !w->Frame() || !w->Frame()->Inizializzato())
            return;
        // Read before close, while the window is still shown as modal. Either form of modality is
        // accepted.
        modale = w->isModal() || w->windowModality() == Qt::ApplicationModal;
        w->close();
    });
    chiusura.start(10);
    // The reminder hands nothing: the window shows its whole list.
    ServiziAzienda::Pratiche().MostraInterventiAssistenza(&ambiente.principale);
    chiusura.stop();
    QVERIFY(modale);
    // deleteLater posts an event that is normally handled by an event loop. Delivering it here
    // lets the window go before the registry is asked whether it is still open.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(!RegistroFinestre::Aperta(QStringLiteral("frmInterventiAssistenza")));
    ServiziAzienda::RegistraFinestraPratiche(nullptr);
    RegistroFinestre::Azzera();
}

PROVA_MAIN(TestFrmInterventiAssistenza)
} // namespace tst_frminterventiassistenza

#include "tst_frminterventiassistenza.moc"
