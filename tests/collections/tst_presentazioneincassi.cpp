// What the collection windows show of their stores' values, without a
// database: the questions and warnings, and the side panes byte for byte
// (the block, the balance line's rule, the tables, every datum escaped).
#include "collections/PresentazioneIncassi.h"
#include "support/RaccoltaProve.h"

#include <QtTest>

namespace tst_presentazioneincassi {

namespace {

// Reads an amount written with a decimal comma. Text that cannot be read becomes zero instead of
// stopping the test, so a mistyped amount shows up as a wrong result.
Currency euro(const QString &t)
{
    return Currency::daTesto(t).value_or(Currency());
}

// Sx and Dx are the two halves of the frame around the block. The comparison is exact, so even the
// runs of spaces inside them count.
const QString Sx = QStringLiteral("<div align=\"center\">  <center>  <table border=\"0\" cellspacing=\"0\" "
                                  "cellpadding=\"0\">    <tr>      <td width=\"5%\" class=\"TestoTitolo\">      "
                                  "</td>      <td width=\"90%\" class=\"TestoNormale\">");
const QString Dx = QStringLiteral("      </td>      <td width=\"5%\" class=\"TestoTitolo\">      </td>    </tr>  "
                                  "</table></div>");
// The alignment is filled in before the text is appended, so a percent sign in the text cannot be
// taken for a placeholder. The text goes in as it is and must already be escaped.
QString paragrafo(const char *allineamento, const QString &testo)
{
    return QStringLiteral("        <p align=\"%1\" style=\"margin-top: 0; margin-bottom: 0\">")
               .arg(QLatin1String(allineamento)) +
           testo + QStringLiteral("</p>");
}
// The three paragraphs are always there, in this order. One with nothing to say stays as an empty
// paragraph, so blocco({}, {}, {}) is still a full frame and not an empty string.
QString blocco(const QString &avviso, const QString &nota, const QString &saldo)
{
    return Sx + paragrafo("center", avviso) + paragrafo("left", nota) + paragrafo("center", saldo) + Dx;
}
const QString Avviso = QStringLiteral("<font color=\"#FF0000\"><B>ATTENZIONE!!!<BR>Fatturazione sospesa</B></font>");
// The amount is given already formatted, so that the expected text does not depend on the
// formatting under test: the input 1000 has to come out as 1.000,00.
QString saldo(const char *importo)
{
    return QStringLiteral("<font color=\"#FF0000\"><B>Saldo Euro %1</B></font>").arg(QLatin1String(importo));
}
// The narrow cell at both ends of every row. With it the widths add up to 100: 2 + 40 + 26 + 30 +
// 2 for the pro-forma rows and 2 + 71 + 25 + 2 for the charges. It must stay above TestaProForma,
// whose initialiser uses it.
const QString Vuota = QStringLiteral("  <td width=\"2%\" class=\"TestoTitolo\">  </td>");
// Leaves the table open; rows follow, and FineTabella closes it.
QString inizioTabella(const char *titolo)
{
    return QStringLiteral("<div align=\"center\">  <center>  <p class=\"TestoTitolo\">  %1  </p>  <table "
                          "border=\"0\" cellspacing=\"0\" cellpadding=\"0\">")
        .arg(QLatin1String(titolo));
}
const QString TestaProForma =
    QStringLiteral("<tr>") + Vuota +
    QStringLiteral("  <td width=\"40%\" class=\"TestoTitolo\">  Data  </td>  <td width=\"26%\" class=\"TestoTitolo\" "
                   "align=\"right\">  Numero  </td>  <td width=\"30%\" class=\"TestoTitolo\" align=\"right\">  "
                   "Importo  </td>") +
    Vuota + QStringLiteral("</tr>");
// The three values are replaced in one pass and only in the middle piece, before the side cells
// are joined to it. Data and amounts are passed as the page shows them, with an empty string for a
// missing date.
QString rigaProForma(const char *data, const char *numero, const char *importo)
{
    return QStringLiteral("<tr>") + Vuota +
           QStringLiteral("  <td width=\"40%\" class=\"TestoNormale\">%1  </td>  <td width=\"26%\" "
                          "class=\"TestoNormale\" align=\"right\">%2  </td>  <td width=\"30%\" "
                          "class=\"TestoImporto\" align=\"right\">%3  </td>")
               .arg(QLatin1String(data), QLatin1String(numero), QLatin1String(importo)) +
           Vuota + QStringLiteral("</tr>");
}
// The description is read as UTF-8 because a row contains an accented letter. It is passed already
// escaped, so the expected text shows the entities themselves.
QString rigaAddebito(const char *riga, const char *importo)
{
    return QStringLiteral("<tr>") + Vuota +
           QStringLiteral("  <td width=\"71%\" class=\"TestoNormale\">%1  </td>  <td width=\"25%\" "
                          "class=\"TestoImporto\" align=\"right\">%2  </td>")
               .arg(QString::fromUtf8(riga), QLatin1String(importo)) +
           Vuota + QStringLiteral("</tr>");
}
const QString FineTabella = QStringLiteral("  </table></div>");

} // namespace

class TestPresentazioneIncassi : public QObject
{
    Q_OBJECT

private slots:
    void testi_data();
    void testi();
    void saldoDocumento_data();
    void saldoDocumento();
    void saldoCliente_data();
    void saldoCliente();
};

// The functions are called while the table is being built, and testi() only compares the two
// strings. All the short texts can therefore share one test, whatever arguments they take.
void TestPresentazioneIncassi::testi_data()
{
    QTest::addColumn<QString>("testo");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("importi da fatturare")
        << PresentazioneIncassi::MessaggioAddebiti({.codRubrica = 7, .ragioneSociale = "Rossi Srl", .conteggio = 2})
        << "Per il cliente 7 - Rossi Srl ci sono n. 2 importi da fatturare!";
    QTest::newRow("importo superiore")
        << PresentazioneIncassi::DomandaImportoEccedente(euro("10,00"))
        << "L'importo inserito è superiore all'importo del documento!\r\nVuoi continuare?";
    // Zero is worded like a positive amount; only a negative one, as on a credit note, turns the
    // question into "inferiore".
    QTest::newRow("importo zero") << PresentazioneIncassi::DomandaImportoEccedente(Currency())
                                  << "L'importo inserito è superiore all'importo del documento!\r\nVuoi continuare?";
    QTest::newRow("importo inferiore")
        << PresentazioneIncassi::DomandaImportoEccedente(euro("-60,00"))
        << "L'importo inserito è inferiore all'importo del documento!\r\nVuoi continuare?";
    QTest::newRow("eliminazione") << PresentazioneIncassi::DomandaEliminazione("10/03/2024", euro("1234,5"))
                                  << "Confermi l'eliminazione dell'incasso del \r\n10/03/2024 di Euro 1.234,50?";
    // Without a date its trailing space goes too, so the second line starts directly with "di
    // Euro".
    QTest::newRow("eliminazione senza data") << PresentazioneIncassi::DomandaEliminazione("", euro("5"))
                                             << "Confermi l'eliminazione dell'incasso del \r\ndi Euro 5,00?";
    QTest::newRow("sblocco") << PresentazioneIncassi::DomandaSblocco << "Cliente bloccato! Vuoi sbloccarlo?";
}

void TestPresentazioneIncassi::testi()
{
    QFETCH(QString, testo);
    QFETCH(QString, atteso);
    QCOMPARE(testo, atteso);
}

void TestPresentazioneIncassi::saldoDocumento_data()
{
    QTest::addColumn<bool>("bloccato");
    QTest::addColumn<QString>("nota");
    QTest::addColumn<QString>("saldo");
    QTest::addColumn<QString>("atteso");
    // A zero balance leaves its paragraph empty, while in the next rows a single cent below zero
    // is enough to show it.
    QTest::newRow("nulla da dire") << false << ""
                                   << "0" << blocco({}, {}, {});
    QTest::newRow("saldo aperto") << false << ""
                                  << "1000" << blocco({}, {}, saldo("1.000,00"));
    QTest::newRow("saldo negativo") << false << ""
                                    << "-0,01" << blocco({}, {}, saldo("-0,01"));
    // The quotation marks must be escaped as well as the angle brackets and the ampersand. The
    // zero balance still gives no line next to the notice.
    QTest::newRow("bloccato, nota protetta")
        << true << "Insoluto <b> & \"altro\""
        << "0" << blocco(Avviso, QStringLiteral("Insoluto &lt;b&gt; &amp; &quot;altro&quot;"), {});
    QTest::newRow("bloccato senza nota, con saldo") << true << ""
                                                    << "12,5" << blocco(Avviso, {}, saldo("12,50"));
}

void TestPresentazioneIncassi::saldoDocumento()
{
    QFETCH(bool, bloccato);
    QFETCH(QString, nota);
    QFETCH(QString, saldo);
    QFETCH(QString, atteso);
    // The note travels inside the block, so it is dropped when the customer is not blocked.
    const std::optional<BloccoCliente> b =
        bloccato ? std::optional(BloccoCliente{.id = 1, .note = nota}) : std::nullopt;
    QCOMPARE(PresentazioneIncassi::HtmlSaldo(b, euro(saldo)), atteso);
}

// The first column names a case that saldoCliente() turns into a value. The second tells whether
// the block is wanted: without it only the tables may remain.
void TestPresentazioneIncassi::saldoCliente_data()
{
    QTest::addColumn<QString>("caso");
    QTest::addColumn<bool>("conRiga");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("senza documenti") << "nessuno" << true << blocco({}, {}, {});
    // An open item shows its balance even at zero. The next two rows are closed items, where zero
    // is silent and only a difference such as 10,00 is shown.
    QTest::newRow("partita aperta a saldo zero") << "aperta0" << true << blocco({}, {}, saldo("0,00"));
    QTest::newRow("tutto chiuso e saldato") << "chiuso0" << true << blocco({}, {}, {});
    QTest::newRow("chiuso con differenza") << "chiuso10" << true << blocco({}, {}, saldo("10,00"));
    QTest::newRow("blocco con nota da proteggere") << "bloccoNota" << true << blocco(Avviso, "A &lt;b&gt; &amp; C", {});
    // The customer is blocked here too, yet nothing at all may come out, not even the empty frame.
    QTest::newRow("senza riga: nessun blocco") << "bloccoNota" << false << "";
    // The pro-forma table comes before the charges. Its second row has no date, number 0 and a
    // negative amount: the date cell stays empty, but the 0 and the -1,00 are still printed.
    const QString tabelle = inizioTabella("Fatture ProForma") + TestaProForma +
                            rigaProForma("03/02/2024", "4", "1.234,50") + rigaProForma("", "0", "-1,00") + FineTabella +
                            inizioTabella("Importi da fatturare") +
                            rigaAddebito("Canone &lt;marzo&gt; &amp; più", "10,00") + FineTabella;
    QTest::newRow("pro-forma e addebiti") << "tabelle" << true << blocco({}, {}, {}) + tabelle;
    QTest::newRow("pro-forma e addebiti, senza riga") << "tabelle" << false << tabelle;
    // An empty list leaves out its whole table, title included, so no pro-forma heading appears.
    QTest::newRow("solo addebiti") << "addebiti" << false
                                   << inizioTabella("Importi da fatturare") + rigaAddebito("Canone", "0,50") +
                                          FineTabella;
}

void TestPresentazioneIncassi::saldoCliente()
{
    QFETCH(QString, caso);
    QFETCH(bool, conRiga);
    QFETCH(QString, atteso);
    // The case "nessuno" matches no branch below and so tests the default value as it is.
    SaldoCliente s;
    if (caso == QLatin1String("aperta0")) {
        s.documentiAperti = true;
        s.saldo = Currency();
    } else if (caso == QLatin1String("chiuso0")) {
        s.saldo = Currency();
    } else if (caso == QLatin1String("chiuso10")) {
        s.saldo = euro("10");
    } else if (caso == QLatin1String("bloccoNota")) {
        // The note is raw here and escaped in the expected text, so the escaping is left to the
        // function under test.
        s.blocco = BloccoCliente{.id = 3, .note = QStringLiteral("A <b> & C")};
    } else if (caso == QLatin1String("tabelle")) {
        // The amounts are given short, 1234,5 and -1, and must come out with two decimals and the
        // thousands point: 1.234,50 and -1,00.
        s.proForma = {{.dataDocumento = QDate(2024, 2, 3), .numeroDocumento = 4, .importo = euro("1234,5")},
                      {.dataDocumento = QDate(), .numeroDocumento = 0, .importo = euro("-1")}};
        s.addebiti = {{.rigaInFattura = QStringLiteral("Canone <marzo> & più"), .importo = euro("10")}};
    } else if (caso == QLatin1String("addebiti")) {
        s.addebiti = {{.rigaInFattura = QStringLiteral("Canone"), .importo = euro("0,5")}};
    }
    QCOMPARE(PresentazioneIncassi::HtmlSaldoCliente(s, conRiga), atteso);
}

PROVA_APPLESS_MAIN(TestPresentazioneIncassi)
} // namespace tst_presentazioneincassi

#include "tst_presentazioneincassi.moc"
