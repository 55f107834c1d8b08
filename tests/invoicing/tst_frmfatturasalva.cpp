// The invoice editor window saving, loading and deleting its documents
// through its own frame: a document typed on the card and confirmed with OK
// comes back from the list as it was typed, with its e-invoice data and its
// references; a delete from the list happens only on Yes; a document with a
// collection stays as it is.
#include "support/FinestraFatturaDiProva.h"

#include "common/tqSistema.h"
#include "framework/GrigliaRighe.h"
#include "framework/cDataGrid.h"
#include "framework/tqExplorerBar.h"
#include "framework/tqModelloElenco.h"
#include "invoicing/EditorRigheFattura.h"
#include "support/RaccoltaProve.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QtTest>

namespace tst_frmfatturasalva {

namespace {

QString testoEtichetta(QWidget *w, int n)
{
    auto *l = w->findChild<QLabel *>(QStringLiteral("etcLabel%1").arg(n));
    return l ? l->text() : QStringLiteral("<manca>");
}

} // namespace

class TestFatturaSalva : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void salvaERicarica();
    void eliminaDallElenco_data();
    void eliminaDallElenco();
    void documentoConIncasso();
    void soloIlDocumentoAperto();

private:
    FatturaRegistrata *apri();
    QLineEdit *testo(const char *nome) const { return m_w->findChild<QLineEdit *>(QString::fromLatin1(nome)); }
    void ok() { m_w->findChild<QAbstractButton *>(QStringLiteral("cmdButton0"))->click(); }
    // Back to the list from a card, when one is shown.
    void lascia()
    {
        if (m_w->tqExplorerBar1()->Visualizza() != tqFrame::Vista::Elenco)
            m_w->findChild<QAbstractButton *>(QStringLiteral("cmdButton1"))->click();
        QCOMPARE(m_w->tqExplorerBar1()->Visualizza(), tqFrame::Vista::Elenco);
    }
    // A stored document of customer 1 with one line of 100 at 22%; its Id.
    qint32 documento(qint32 numero);

    std::unique_ptr<FinestraFatturaDiProva> m_prova;
    FatturaRegistrata *m_w = nullptr;
};

void TestFatturaSalva::init()
{
    m_prova = std::make_unique<FinestraFatturaDiProva>();
    m_prova->esegui(QStringLiteral("INSERT INTO SigleIva (Codice, Descrizione, Aliquota) VALUES ('22', 'Iva', ?)"),
                    {Currency::daUnita(22).comeVariant()});
    m_prova->esegui(QStringLiteral("INSERT INTO Rubrica (Codice, RagioneSociale, ChiaveRicerca) "
                                   "VALUES (1, 'Bianchi Srl', 'BIANCHI')"));
}

void TestFatturaSalva::cleanup()
{
    m_prova.reset();
}

FatturaRegistrata *TestFatturaSalva::apri()
{
    m_prova->serie(QStringLiteral("FatturaImmediata"));
    m_w = m_prova->apri();
    if (m_w && QTest::qWaitForWindowActive(m_w)) {
        StatoFattura &s = m_w->Stato();
        s.nAlqCassa1 = s.nAlqCassa2 = s.nAlqRitenuta = s.nAlqAltraRitenuta = Currency();
        return m_w;
    }
    return nullptr;
}

qint32 TestFatturaSalva::documento(qint32 numero)
{
    m_prova->esegui(
        QStringLiteral("INSERT INTO FattureEmesse (codRubrica, NumeroDocumento, DataDocumento, Sezionale, "
                       "SegnoMovimento, Imponibile, Iva, Importo) VALUES (1, ?, '2026-03-02', 0, 1, ?, ?, ?)"),
        {numero, Currency::daUnita(100).comeVariant(), Currency::daUnita(22).comeVariant(),
         Currency::daUnita(122).comeVariant()});
    const qint32 id = m_prova->valore(QStringLiteral("SELECT max(ID) FROM FattureEmesse")).toInt();
    m_prova->esegui(QStringLiteral("INSERT INTO ImportiDaFatturare (IDFatturaEmessa, codRubrica, RigaInFattura, "
                                   "Importo, AliquotaIva, CodSiglaIva, OrdineRighe, FlagElimina) "
                                   "VALUES (?, 1, 'Consulenza', ?, ?, '22', 1, 0)"),
                    {id, Currency::daUnita(100).comeVariant(), Currency::daUnita(22).comeVariant()});
    return id;
}

void TestFatturaSalva::salvaERicarica()
{
    QVERIFY(apri());
    m_prova->comando(QStringLiteral("#CMD:Aggiungi"));
    QCOMPARE(m_w->tqExplorerBar1()->Visualizza(), tqFrame::Vista::SchedaInput);
    testo("txtNumero")->setText(QStringLiteral("1"));
    testo("txtData")->setText(QStringLiteral("02/03/2026"));
    testo("txtNominativo")->setText(QStringLiteral("1"));
    RigaFattura r;
    r.cDescrizione = QStringLiteral("Consulenza");
    r.nImporto = Currency::daUnita(100);
    r.cSiglaIva = QStringLiteral("22");
    r.nAliquotaIva = Currency::daUnita(22);
    m_w->Righe()->MostraRighe({r, r});
    m_w->CalcolaTotali();
    QCOMPARE(testoEtichetta(m_w, 3), QStringLiteral("244,00"));
    // Card 2: ticking the stamp box proposes its amount; card 3: one reference through the inner card.
    testo("txtCausaleDocumento")->setText(QStringLiteral("Prestazioni di marzo"));
    m_w->findChild<QCheckBox *>(QStringLiteral("chkBolloAssolto"))->setChecked(true);
    QCOMPARE(testo("txtBolloImporto")->text(), QStringLiteral("2,00"));
    DatiScheda &aDati = m_w->tqExplorerBar1()->aDatis();
    bool annulla = false;
    m_w->SchedaInternaVisualizza(aDati, 3, tqFrame::SchedaInterna::Aggiungi, annulla);
    // A reference without its number is refused and changes nothing.
    m_w->SchedaInternaConferma(aDati, 3, tqFrame::SchedaInterna::Modifica, annulla);
    QVERIFY(annulla);
    QCOMPARE(m_prova->messaggi.testi(), QStringList({"Numero Documento obbligatorio!"}));
    QCOMPARE(m_w->Riferimenti().size(), size_t(0));
    annulla = false;
    // Typed with blanks around: the grid, the table and the e-invoice have the codes without them.
    testo("txtNumDoc")->setText(QStringLiteral("ODA-15 "));
    testo("txtCIG")->setText(QStringLiteral(" Z1234567"));
    m_w->SchedaInternaConferma(aDati, 3, tqFrame::SchedaInterna::Modifica, annulla);
    QVERIFY(!annulla);
    QCOMPARE(m_w->Riferimenti().size(), size_t(1));
    QCOMPARE(m_w->findChild<GrigliaRighe *>(QStringLiteral("grdInput3"))->TestoCella(1, 2), QStringLiteral("ODA-15"));
    m_prova->messaggi.azzera();

    ok();
    QCOMPARE(m_prova->messaggi.testi(), QStringList());
    const qint32 id = m_prova->valore(QStringLiteral("SELECT ID FROM FattureEmesse WHERE NumeroDocumento = 1")).toInt();
    QVERIFY(id > 0);
    QCOMPARE(m_prova->valore(QStringLiteral("SELECT count(*) FROM ImportiDaFatturare WHERE IDFatturaEmessa = ?"), {id})
                 .toInt(),
             2);
    QCOMPARE(
        m_prova
            ->valore(QStringLiteral("SELECT count(*) FROM FattureEmesseDettaglioIva WHERE IDFatturaEmessa = ?"), {id})
            .toInt(),
        1);
    QCOMPARE(m_prova
                 ->valore(QStringLiteral("SELECT NumeroDocumento || '|' || CodiceCIG FROM DatiSupplementari "
                                         "WHERE IDFatturaEmessa = ?"),
                          {id})
                 .toString(),
             QStringLiteral("ODA-15|Z1234567"));

    // A second OK on the same document rewrites the same line rows.
    QCOMPARE(m_w->tqExplorerBar1()->Visualizza(), tqFrame::Vista::SchedaInput);
    ok();
    QCOMPARE(m_prova->valore(QStringLiteral("SELECT count(*) FROM ImportiDaFatturare")).toInt(), 2);

    // Opened again from the list, the card shows what was typed.
    lascia();
    m_w->Righe()->SvuotaRighe();
    QVERIFY(m_w->tqExplorerBar1()->PosizionaRecord(id));
    m_prova->comando(QStringLiteral("#CMD:Modifica"));
    QCOMPARE(m_w->tqExplorerBar1()->Visualizza(), tqFrame::Vista::SchedaInput);
    QCOMPARE(testo("txtNumero")->text(), QStringLiteral("1"));
    QVERIFY(!testo("txtNumero")->isEnabled());
    QCOMPARE(testo("txtData")->text(), QStringLiteral("02/03/2026"));
    QCOMPARE(testo("txtNominativo")->text(), QStringLiteral("1"));
    auto *g = m_w->findChild<GrigliaRighe *>(QStringLiteral("grdInput0"));
    QCOMPARE(g->Righe(), 3);
    QCOMPARE(g->TestoCella(2, EditorRigheFattura::ColDescrizione), QStringLiteral("Consulenza"));
    QCOMPARE(testoEtichetta(m_w, 1), QStringLiteral("200,00 "));
    QCOMPARE(testoEtichetta(m_w, 3), QStringLiteral("244,00"));
    QCOMPARE(testoEtichetta(m_w, 35), QStringLiteral("244,00"));
    QVERIFY(!m_w->findChild<QCheckBox *>(QStringLiteral("chkModifica"))->isHidden());
    QVERIFY(!m_w->Righe()->objGridFattura().DisabilitaInserimento());
    QCOMPARE(testo("txtCausaleDocumento")->text(), QStringLiteral("Prestazioni di marzo"));
    QVERIFY(m_w->findChild<QCheckBox *>(QStringLiteral("chkBolloAssolto"))->isChecked());
    QCOMPARE(testo("txtBolloImporto")->text(), QStringLiteral("2,00"));
    // No payment mode: the payment detail boxes are closed.
    QVERIFY(!testo("txtPagamentoIBAN")->isEnabled());
    const std::vector<RiferimentoSupplementare> riferimenti = m_w->Riferimenti();
    QCOMPARE(riferimenti.size(), size_t(1));
    QCOMPARE(riferimenti[0].cNumeroDocumento, QStringLiteral("ODA-15"));
    QCOMPARE(riferimenti[0].cCodiceCIG, QStringLiteral("Z1234567"));
    QCOMPARE(m_w->findChild<GrigliaRighe *>(QStringLiteral("grdInput3"))->TestoCella(1, 1),
             QStringLiteral("Ordine Acquisto"));
}

void TestFatturaSalva::eliminaDallElenco_data()
{
    QTest::addColumn<int>("risposta");
    QTest::addColumn<bool>("eliminato");
    QTest::newRow("sì") << int(tqSistema::vbYes) << true;
    QTest::newRow("no") << int(tqSistema::vbNo) << false;
    QTest::newRow("chiusa") << int(tqSistema::vbCancel) << false;
}

void TestFatturaSalva::eliminaDallElenco()
{
    QFETCH(int, risposta);
    QFETCH(bool, eliminato);
    const qint32 id = documento(3);
    QVERIFY(apri());
    QVERIFY(m_w->tqExplorerBar1()->PosizionaRecord(id));
    // Yes to the delete, then No: the charges go with the document.
    m_prova->messaggi.rispondi({quint8(risposta), quint8(tqSistema::vbNo)});
    m_prova->comando(QStringLiteral("#CMD:Elimina"));
    QVERIFY(m_prova->messaggi.conteggio() >= 1);
    QCOMPARE(m_prova->messaggi.testi().at(0),
             QStringLiteral("Confermi l'eliminazione del documento\n3 del 02/03/2026?"));
    QCOMPARE(m_prova->messaggi.richieste().at(0).stile, 4 + 48 + 256);
    // Only after Yes: whether to keep the charges.
    QCOMPARE(m_prova->messaggi.testi().mid(1),
             eliminato ? QStringList{QStringLiteral("Documento eliminato!\nVuoi conservare gli addebiti per "
                                                    "utilizzarli successivamente?")}
                       : QStringList());
    QCOMPARE(m_prova->valore(QStringLiteral("SELECT count(*) FROM FattureEmesse WHERE ID = ?"), {id}).toInt(),
             eliminato ? 0 : 1);
    QCOMPARE(m_prova->valore(QStringLiteral("SELECT count(*) FROM ImportiDaFatturare")).toInt(), eliminato ? 0 : 1);
    QCOMPARE(m_w->tqExplorerBar1()->ModelloElenco()->rowCount(), eliminato ? 0 : 1);
}

// Back on the list after a document, another row highlighted: the cards'
// links and keys show no card and save nothing (the reason typed for the
// other document lands nowhere); on an open document a list moved behind it
// changes neither the document deleted nor the one the next record follows.
void TestFatturaSalva::soloIlDocumentoAperto()
{
    const qint32 a = documento(1);
    const qint32 b = documento(2);
    const qint32 c = documento(3);
    const QStringList prima = AziendaDiProva::Contenuto(m_prova->fileAzienda());
    QVERIFY(apri());
    tqExplorerBar *f = m_w->tqExplorerBar1();
    QVERIFY(f->PosizionaRecord(a));
    m_prova->comando(QStringLiteral("#CMD:Modifica"));
    QCOMPARE(f->IDRecord(), a);
    lascia();
    QVERIFY(f->PosizionaRecord(b));
    for (int n = 1; n <= 4; ++n) {
        m_prova->comando(QStringLiteral("#CMD:Scheda%1").arg(n));
        QCOMPARE(f->Visualizza(), tqFrame::Vista::Elenco);
    }
    testo("txtCausaleDocumento")->setText(QStringLiteral("Per il documento 2"));
    testo("txtImportoScontoCassa")->setText(QStringLiteral("5"));
    m_prova->comando(QStringLiteral("#CMD:Successivo"));
    QCOMPARE(f->Visualizza(), tqFrame::Vista::Elenco);
    QCOMPARE(f->IDRecord(), b);
    QTest::keyClick(f->Griglia(), Qt::Key_F10);
    QTest::keyClick(f->Griglia(), Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(f->Visualizza(), tqFrame::Vista::Elenco);
    QCOMPARE(AziendaDiProva::Contenuto(m_prova->fileAzienda()), prima);

    // The document open, the list's row moved behind it.
    QVERIFY(f->PosizionaRecord(b));
    m_prova->comando(QStringLiteral("#CMD:Modifica"));
    QCOMPARE(f->IDRecord(), b);
    QVERIFY(f->PosizionaRecord(c));
    m_prova->messaggi.rispondi({tqSistema::vbNo});
    m_prova->comando(QStringLiteral("#CMD:Elimina"));
    QCOMPARE(m_prova->messaggi.testi().value(0),
             QStringLiteral("Confermi l'eliminazione del documento\n2 del 02/03/2026?"));
    QCOMPARE(f->Visualizza(), tqFrame::Vista::SchedaInput);
    // The list shows the newest first: the one before document 2 is 3.
    QVERIFY(f->PosizionaRecord(a));
    m_prova->comando(QStringLiteral("#CMD:Precedente"));
    QCOMPARE(f->IDRecord(), c);
    QCOMPARE(AziendaDiProva::Contenuto(m_prova->fileAzienda()), prima);
}

void TestFatturaSalva::documentoConIncasso()
{
    const qint32 id = documento(4);
    m_prova->esegui(QStringLiteral("INSERT INTO Incassi (IDFatturaEmessa, Importo) VALUES (?, 1)"), {id});
    QVERIFY(apri());
    QVERIFY(m_w->tqExplorerBar1()->PosizionaRecord(id));
    m_prova->comando(QStringLiteral("#CMD:Modifica"));
    QCOMPARE(m_w->tqExplorerBar1()->Visualizza(), tqFrame::Vista::SchedaInput);
    // No line can be added and the consent box is not offered.
    QVERIFY(m_w->Righe()->objGridFattura().DisabilitaInserimento());
    QVERIFY(m_w->findChild<QCheckBox *>(QStringLiteral("chkModifica"))->isHidden());
    // OK writes nothing.
    testo("txtImportoScontoCassa")->setText(QStringLiteral("5"));
    ok();
    QCOMPARE(m_prova->valore(QStringLiteral("SELECT ImportoScontoCassa FROM FattureEmesse WHERE ID = ?"), {id}).toInt(),
             0);
    // Nor can it be deleted.
    m_prova->messaggi.azzera();
    lascia();
    QVERIFY(m_w->tqExplorerBar1()->PosizionaRecord(id));
    m_prova->messaggi.rispondi({quint8(tqSistema::vbYes), quint8(tqSistema::vbNo)});
    m_prova->comando(QStringLiteral("#CMD:Elimina"));
    QCOMPARE(m_prova->messaggi.conteggio(), 1);
    QCOMPARE(m_prova->valore(QStringLiteral("SELECT count(*) FROM FattureEmesse WHERE ID = ?"), {id}).toInt(), 1);
}

PROVA_MAIN(TestFatturaSalva)
} // namespace tst_frmfatturasalva

#include "tst_frmfatturasalva.moc"
