/*
 * Exercises the collection step against a fresh fixture, with the dialog replaced by a prepared
 * answer and the clock held still. Each case stores a document, prepares the answer where one is
 * needed, calls IncassoAllEmissione through offri(), then reads the outcome back from the database
 * and from the calls and messages the fixture recorded. The answer has to be in place before
 * offri(), because the offer runs to its end inside that call. The invoice state is shared between
 * the test body and the helpers, so the tests can check what the offer leaves in it.
 */
#include "support/ComandiDiProva.h"

#include "common/Orologio.h"
#include "common/Recordset.h"
#include "invoicing/IncassoFattura.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_incassofattura {

// The collection offered when a new document is saved: the dialog's answer
// written to Incassi in its own transaction, the document closed when the
// whole total was collected.
class tst_incassofattura : public QObject
{
    Q_OBJECT

    std::unique_ptr<ComandiDiProva> m_p;
    // Handed to the code under test by offri() and changed by it: lNuovoDocumento goes in true and
    // must come out false. init() replaces it so nothing carries over between data rows.
    StatoFattura m_stato;

    // The customer is inserted first because the document refers to it through codice 7. The
    // 122,00 total must match the one offri() passes, since full or partial collection is judged
    // against it.
    qint32 documento(int segno)
    {
        m_p->cliente(7, QStringLiteral("Rossi S.r.l."));
        ComandiDiProva::Documento d;
        d.codice = 7;
        d.numero = 12;
        d.segno = segno;
        d.importo = ComandiDiProva::euro("122,00");
        return m_p->documento(d);
    }

    // The total is passed as a positive amount even for credit notes; the sign comes from the
    // state and the document.
    IncassoFattura::Esito offri(qint32 id)
    {
        IncassoFattura i(m_p->connessione());
        return i.IncassoAllEmissione(m_stato, id, ComandiDiProva::euro("122,00"), QStringLiteral("12"),
                                     QStringLiteral("15/03/2024"), QStringLiteral("Fatture"), nullptr);
    }

    // Fills the fixture's own answer through a reference, so it takes effect only for an offri()
    // called afterwards.
    void risposta(const char *importo, quint8 tipo, const char *parole)
    {
        auto &r = m_p->rispostaIncasso;
        r.lIncasso = true;
        r.nImportoIncasso = ComandiDiProva::euro(importo);
        r.nTipoIncasso = tipo;
        r.cTipoIncasso = QString::fromUtf8(parole);
        r.cDataIncasso = QStringLiteral("20/03/2024");
        r.cConto = QStringLiteral("C01");
    }

private slots:
    // Qt Test runs this before every test function and every data row, so the recorded calls and
    // the Incassi count start from nothing each time.
    void init()
    {
        m_p = std::make_unique<ComandiDiProva>();
        m_stato = StatoFattura();
        // Without this flag no dialog is shown, as the "documento salvato di nuovo" row checks.
        m_stato.lNuovoDocumento = true;
        Orologio::Imposta([] { return QDateTime(QDate(2024, 3, 20), QTime(10, 30)); });
    }
    void cleanup()
    {
        Orologio::Imposta({});
        m_p.reset();
    }

    // The amount collected decides both closure and wording: 122,00 of 122,00 closes the document,
    // while 100,00 leaves it open and the note begins with "Acconto". The parole text carries its
    // own leading space because it lands at the end of the note, so an empty one leaves no
    // trailing blank.
    void registra_data()
    {
        QTest::addColumn<int>("segno");
        QTest::addColumn<QString>("importo");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("parole");
        QTest::addColumn<QString>("importoScritto");
        QTest::addColumn<QString>("nota");
        QTest::addColumn<bool>("chiusa");
        QTest::newRow("fattura in contanti per intero") << 1 << "122,00" << 1 << " in contanti"
                                                        << "122,00"
                                                        << "Incasso fatt. n. 12 del 15/03/2024 in contanti" << true;
        QTest::newRow("fattura in parte con bonifico") << 1 << "100,00" << 4 << " con bonifico"
                                                       << "100,00"
                                                       << "Acconto fatt. n. 12 del 15/03/2024 con bonifico" << false;
        // The dialog answers with a positive 122,00 and the row is stored as -122,00; closure
        // still follows from the full amount.
        QTest::newRow("nota di credito per intero") << -1 << "122,00" << 2 << " con assegno"
                                                    << "-122,00"
                                                    << "Saldo nota di credito n. 12 del 15/03/2024 con assegno" << true;
        QTest::newRow("nota di credito in parte")
            << -1 << "22,00" << 3 << " con conto corrente postale"
            << "-22,00"
            << "Acconto nota di credito n. 12 del 15/03/2024 con conto corrente postale" << false;
        QTest::newRow("tipo altro") << 1 << "122,00" << 0 << ""
                                    << "122,00"
                                    << "Incasso fatt. n. 12 del 15/03/2024" << true;
    }
    void registra()
    {
        QFETCH(int, segno);
        QFETCH(QString, importo);
        QFETCH(int, tipo);
        QFETCH(QString, parole);
        QFETCH(QString, importoScritto);
        QFETCH(QString, nota);
        QFETCH(bool, chiusa);
        // The sign is set in both the state and the stored document, so the two agree.
        m_stato.serie.nSegno = qint16(segno);
        const qint32 id = documento(segno);
        // The temporary byte arrays live until the end of this statement, long enough for
        // risposta() to convert them.
        risposta(importo.toUtf8().constData(), quint8(tipo), parole.toUtf8().constData());

        QCOMPARE(offri(id), IncassoFattura::Esito::Registrato);
        // The dialog is asked once and offered the unsigned total, for credit notes too.
        QCOMPARE(m_p->chiamate, QStringList{QStringLiteral("FatturaIncasso(122,00)")});
        QCOMPARE(m_p->ultimoIncasso.cNumeroDocumento, QStringLiteral("12"));
        QCOMPARE(m_p->ultimoIncasso.cDataDocumento, QStringLiteral("15/03/2024"));
        QVERIFY(!m_stato.lNuovoDocumento);

        auto c = m_p->connessione();
        tqGestioneTabelle::Recordset rs(c, QStringLiteral("SELECT * FROM Incassi WHERE IDFatturaEmessa = ?"), {id});
        QVERIFY(!rs.Eof());
        QCOMPARE(rs[QStringLiteral("Importo")].Importo().formatta(), importoScritto);
        QCOMPARE(int(rs[QStringLiteral("TipoIncasso")].Intero()), tipo);
        QCOMPARE(rs[QStringLiteral("Note")].Testo(), nota);
        QCOMPARE(rs[QStringLiteral("ContoIncasso")].Testo(), QStringLiteral("C01"));
        QCOMPARE(rs[QStringLiteral("DataIncasso")].Data(), QDate(2024, 3, 20));
        // This value comes from the clock fixed in init(), hence the exact 10:30.
        QCOMPARE(rs[QStringLiteral("DataSistema")].DataOra(), QDateTime(QDate(2024, 3, 20), QTime(10, 30)));
        // A second row for the same document would mean the collection was written twice.
        rs.MoveNext();
        QVERIFY(rs.Eof());
        QCOMPARE(m_p->valore(QStringLiteral("SELECT PartitaChiusa FROM FattureEmesse WHERE ID = ?"), {id}).toBool(),
                 chiusa);
    }

    // No dialog, or a dialog that stores nothing.
    void nessunIncasso_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<bool>("dialogo");
        QTest::newRow("importo azzerato") << "zero" << true;
        QTest::newRow("autofattura") << "serie6" << false;
        QTest::newRow("documento salvato di nuovo") << "salvato" << false;
    }
    void nessunIncasso()
    {
        QFETCH(QString, caso);
        QFETCH(bool, dialogo);
        const qint32 id = documento(1);
        // The "zero" case needs no branch: it keeps the state from init() and differs only by
        // reaching the dialog.
        if (caso == QLatin1String("serie6"))
            m_stato.nSezionale = 6;
        if (caso == QLatin1String("salvato"))
            m_stato.lNuovoDocumento = false;
        // The dialog closes with lIncasso false when the amount is lowered to 0.
        m_p->rispostaIncasso.lIncasso = false;
        QCOMPARE(offri(id), IncassoFattura::Esito::NessunIncasso);
        QCOMPARE(m_p->chiamate.size(), dialogo ? 1 : 0);
        // The flag is cleared even when the dialog was skipped or nothing was collected, so a
        // later save makes no new offer.
        QVERIFY(!m_stato.lNuovoDocumento);
        QCOMPARE(m_p->valore(QStringLiteral("SELECT COUNT(*) FROM Incassi")).toInt(), 0);
        QCOMPARE(m_p->messaggi.conteggio(), 0);
    }

    // A collection that cannot be written is rolled back whole and told to
    // the user; the document, committed before, stays as it was.
    void registrazioneFallita()
    {
        const qint32 id = documento(1);
        // In SQLite, ABORT undoes only the failing statement and leaves the transaction open, so
        // the rollback still falls to the calling code.
        m_p->connessione()->Esegui(QStringLiteral("CREATE TRIGGER GuastoIncassi AFTER INSERT ON Incassi "
                                                  "BEGIN SELECT RAISE(ABORT, 'guasto'); END"));
        risposta("122,00", 1, " in contanti");
        QCOMPARE(offri(id), IncassoFattura::Esito::NonRegistrato);
        QCOMPARE(m_p->messaggi.testi(), QStringList{IncassoFattura::MessaggioIncassoNonRegistrato});
        QCOMPARE(m_p->messaggi.ultima().stile, 16);
        QCOMPARE(m_p->messaggi.ultima().titolo, QStringLiteral("Fatture"));
        QCOMPARE(m_p->valore(QStringLiteral("SELECT COUNT(*) FROM Incassi")).toInt(), 0);
        QCOMPARE(m_p->valore(QStringLiteral("SELECT PartitaChiusa FROM FattureEmesse WHERE ID = ?"), {id}).toBool(),
                 false);
        QVERIFY(!m_stato.lNuovoDocumento);
    }

    // Until the collection dialog exists its stand-in collects nothing, silently.
    void dialogoNonDisponibile()
    {
        // Has to follow init(), which builds the fixture; no answer is prepared, since the
        // fixture's dialog is not the one meant to reply.
        ServiziFatturazione::Ripristina();
        const qint32 id = documento(1);
        QCOMPARE(offri(id), IncassoFattura::Esito::NessunIncasso);
        QCOMPARE(m_p->messaggi.conteggio(), 0);
        QCOMPARE(m_p->valore(QStringLiteral("SELECT COUNT(*) FROM Incassi")).toInt(), 0);
    }
};

PROVA_MAIN(tst_incassofattura)
} // namespace tst_incassofattura

#include "tst_incassofattura.moc"
