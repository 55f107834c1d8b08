// The field descriptor bound to line edits, combo boxes and check boxes.
#include "framework/DefinizioneDato.h"
#include "framework/cDato.h"

#include "support/MessaggiScriptati.h"

#include "common/Currency.h"
#include "common/Errore.h"
#include "support/RaccoltaProve.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

namespace tst_dato {

// An owner of lookup lists, called by name on F4.
class ElenchiDiProva : public QObject
{
    Q_OBJECT
public:
    // One entry per call, with the method's name and the object names of the two widgets, so a
    // test can check which list was opened and with what.
    QStringList chiamate;
    // Q_INVOKABLE enters the method in the meta-object; without it a call by name could not find
    // it. A null widget is logged as an empty name instead of being dereferenced.
    Q_INVOKABLE void ElencoClienti(QWidget *codice, QWidget *descrizione)
    {
        chiamate << QStringLiteral("ElencoClienti:%1:%2")
                        .arg(codice ? codice->objectName() : QString(),
                             descrizione ? descrizione->objectName() : QString());
        // Stands in for the user's choice from the list: the code lands in the field itself, where
        // tastoF4 looks for "12".
        if (auto *l = qobject_cast<QLineEdit *>(codice))
            l->setText(QStringLiteral("12"));
    }
};

// Each test builds its own widgets and descriptors on the stack, so no state passes from one to
// the next. The control is declared before the descriptor bound to it and so outlives it. The
// slots ending in _data supply the rows for the slot of the same name.
class TestDato : public QObject
{
    Q_OBJECT

private slots:
    void casellaDiTesto();
    void definizioni();
    void casellaCombinata();
    void casellaDiControllo();
    void impostazioniDigitando_data();
    void impostazioniDigitando();
    void validaDato_data();
    void validaDato();
    void tastoF4();
    void datiScheda();
};

// Follows one descriptor through its life with a line edit: bound, emptied, written through
// Valore, changed behind its back, given typed values, then unbound. Valore with an argument
// writes and reports success; without one it reads the control.
void TestDato::casellaDiTesto()
{
    QLineEdit testo;
    cDato d;
    d.ControlloAssociato(&testo);
    QCOMPARE(d.ControlloAssociato(), &testo);
    // Binding alone counts neither as an edit nor as a changed value.
    QVERIFY(!d.Modificato());
    QVERIFY(!d.ValoreVariato());
    // Emptying as the frame does: False, then "".
    QVERIFY(d.Valore(false));
    QVERIFY(d.Valore(QString()));
    QCOMPARE(testo.text(), QString());
    // Clears the flag raised by the emptying, so that the check below can only see the write of
    // "Rossi".
    d.Modificato(false);
    QVERIFY(d.Valore(QStringLiteral("Rossi")));
    QCOMPARE(testo.text(), QStringLiteral("Rossi"));
    QVERIFY(d.Modificato());
    QVERIFY(d.ValoreVariato());
    d.Modificato(false);
    // Written straight to the widget, not through the descriptor: the value read must follow the
    // control, and the edit must still be noticed.
    testo.setText(QStringLiteral("Bianchi"));
    QCOMPARE(d.Valore().toString(), QStringLiteral("Bianchi"));
    QVERIFY(d.Modificato());
    // An amount shows with its decimals.
    d.TipoInput(cDato::InputDecimale);
    d.Decimali(2);
    // The raw amount counts ten-thousandths: 12345000 is 1234.5, shown with two decimals and a
    // thousands point as "1.234,50".
    QVERIFY(d.Valore(QVariant::fromValue(Currency::daGrezzo(12345000))));
    QCOMPARE(testo.text(), QStringLiteral("1.234,50"));
    // The input type is still decimal here, yet a QDate is written as day/month/year: the form
    // follows the type of the value given.
    QVERIFY(d.Valore(QDate(2024, 3, 1)));
    QCOMPARE(testo.text(), QStringLiteral("01/03/2024"));
    // With no control bound, reading gives an invalid QVariant, which a caller can tell apart from
    // an empty text.
    d.ControlloAssociato(nullptr);
    QVERIFY(!d.Valore().isValid());
}

// In a fixed list the value is the number stored with the item, not its row; in an editable box it
// is the text.
void TestDato::casellaCombinata()
{
    QComboBox tipo;
    tipo.addItem(QString(), 255);
    tipo.addItem(QStringLiteral("Cliente"), 0);
    tipo.addItem(QStringLiteral("Fornitore"), 1);
    // Qt selects the first item added to an empty combo box, so the selection is removed before
    // binding to start from no choice at all.
    tipo.setCurrentIndex(-1);
    cDato d;
    d.ControlloAssociato(&tipo);
    QVERIFY(!d.ValoreVariato());
    // 1 is looked up among the items' data and found on "Fornitore", which is row 2; taken as a
    // row it would have selected "Cliente".
    QVERIFY(d.Valore(1));
    QCOMPARE(tipo.currentIndex(), 2);
    QCOMPARE(d.Valore().toInt(), 1);
    QVERIFY(d.Modificato());
    d.Modificato(false);
    tipo.setCurrentIndex(1);
    QVERIFY(d.Modificato());
    QCOMPARE(d.Valore().toInt(), 0);
    // A string is matched with the item's text instead of its data.
    QVERIFY(d.Valore(QStringLiteral("Fornitore")));
    QCOMPARE(tipo.currentIndex(), 2);
    // An empty string clears the selection, although row 0 has an empty text that would match.
    // ValoreVariato is then false, as it was just after binding, despite the changes in between.
    QVERIFY(d.Valore(QString()));
    QCOMPARE(tipo.currentIndex(), -1);
    QVERIFY(!d.ValoreVariato());

    QComboBox citta;
    citta.setEditable(true);
    citta.addItems({QStringLiteral("Roma"), QStringLiteral("Milano")});
    cDato c;
    c.ControlloAssociato(&citta);
    // A text missing from the list is kept as typed text in an editable box; one that is in the
    // list, such as "Milano" below, selects its row.
    QVERIFY(c.Valore(QStringLiteral("Torino")));
    QCOMPARE(citta.currentText(), QStringLiteral("Torino"));
    QCOMPARE(c.Valore().toString(), QStringLiteral("Torino"));
    QVERIFY(c.Valore(QStringLiteral("Milano")));
    QCOMPARE(citta.currentIndex(), 1);
}

void TestDato::casellaDiControllo()
{
    QCheckBox attivo;
    cDato d;
    d.ControlloAssociato(&attivo);
    QVERIFY(d.Valore(true));
    QVERIFY(attivo.isChecked());
    QCOMPARE(d.Valore(), QVariant(true));
    // False then "" leaves it unticked: the "" is refused.
    QVERIFY(d.Valore(false));
    QVERIFY(!d.Valore(QString()));
    QVERIFY(!attivo.isChecked());
    // The word "True" and the number 0 are accepted as well as a bool.
    QVERIFY(d.Valore(QStringLiteral("True")));
    QVERIFY(attivo.isChecked());
    QVERIFY(d.Valore(0));
    QVERIFY(!attivo.isChecked());
    d.Modificato(false);
    // A check box reacts only over its indicator and caption. The widget was never laid out and is
    // much wider than that, so a click at its centre, the default, would miss; this one is near
    // the left edge at half height.
    QTest::mouseClick(&attivo, Qt::LeftButton, {}, QPoint(5, attivo.height() / 2));
    QVERIFY(attivo.isChecked());
    QVERIFY(d.Modificato());
}

// A length of 0 means no limit: the rows that have it keep every character the other settings let
// through.
void TestDato::impostazioniDigitando_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<bool>("maiuscolo");
    QTest::addColumn<bool>("senzaSpazi");
    QTest::addColumn<int>("lunghezza");
    QTest::addColumn<QString>("digitato");
    QTest::addColumn<QString>("atteso");
    QTest::newRow("maiuscolo") << int(cDato::InputTesto) << true << false << 0 << "rss mra"
                               << "RSS MRA";
    QTest::newRow("senza spazi") << int(cDato::InputTesto) << false << true << 0 << "IT 0123 4567"
                                 << "IT01234567";
    QTest::newRow("lunghezza massima") << int(cDato::InputTesto) << false << false << 5 << "1234567"
                                       << "12345";
    // Removed spaces do not use up the length: the six places go to "ABCDEF". Counting the spaces
    // typed would have stopped after "ab cd " and left "ABCD".
    QTest::newRow("tutte insieme") << int(cDato::InputTesto) << true << true << 6 << "ab cd ef gh"
                                   << "ABCDEF";
    // Digits only: any other character is refused while typing.
    QTest::newRow("solo cifre") << int(cDato::InputCifre) << false << false << 0 << "a1 2-3,b4"
                                << "1234";
    // The limit counts only accepted characters: x and the spaces are refused, 0, 1 and 2 fill the
    // three places, and 3 no longer fits.
    QTest::newRow("solo cifre senza spazi") << int(cDato::InputCifre) << true << true << 3 << "x0 1 2 3"
                                            << "012";
    // A code: letters turned upper case; the rest is checked on leaving the field.
    QTest::newRow("codice") << int(cDato::InputCodice) << false << false << 0 << "ab12c"
                            << "AB12C";
    // A tax code as well; the check character is checked on leaving the field.
    QTest::newRow("codice fiscale") << int(cDato::InputCodiceFiscale) << false << false << 0 << "rssmra85t10a562s"
                                    << "RSSMRA85T10A562S";
}

// Types each row twice: into a line edit bound before its settings are given, then into a combo
// box bound after them. Both orders must give the same text.
void TestDato::impostazioniDigitando()
{
    QFETCH(bool, maiuscolo);
    QFETCH(bool, senzaSpazi);
    QFETCH(int, lunghezza);
    QFETCH(int, tipo);
    QFETCH(QString, digitato);
    QLineEdit testo;
    cDato d;
    d.ControlloAssociato(&testo);
    d.TipoInput(tipo);
    d.Maiuscolo(maiuscolo);
    d.SenzaSpazi(senzaSpazi);
    d.LunghezzaMassima(lunghezza);
    // The limit is read back as it was given, so 0 stays 0 rather than becoming the line edit's
    // own default maximum.
    QCOMPARE(d.LunghezzaMassima(), lunghezza);
    // Keys are sent one at a time, so that each character passes through the checks made while
    // typing.
    QTest::keyClicks(&testo, digitato);
    // QTEST takes the expected text from the row's "atteso" column by name, which is why that
    // column is not fetched above.
    QTEST(testo.text(), "atteso");
    QTEST(d.Valore().toString(), "atteso");

    // Settings given before binding apply to the control bound later, also in an editable combo box.
    QComboBox combinata;
    combinata.setEditable(true);
    cDato c;
    c.TipoInput(tipo);
    c.Maiuscolo(maiuscolo);
    c.SenzaSpazi(senzaSpazi);
    c.LunghezzaMassima(lunghezza);
    c.ControlloAssociato(&combinata);
    // The keys go to the inner line edit, which is where an editable combo box takes its text.
    QTest::keyClicks(combinata.lineEdit(), digitato);
    QTEST(combinata.currentText(), "atteso");
}

// Every row runs with the label "Importo", a minimum of 0 and a maximum of 1000, as set in
// validaDato; the expected messages are built from these.
void TestDato::validaDato_data()
{
    QTest::addColumn<int>("tipo");
    QTest::addColumn<bool>("obbligatorio");
    QTest::addColumn<QString>("testo");
    QTest::addColumn<bool>("valido");
    QTest::addColumn<QString>("messaggio");
    // Spaces alone count as empty for a required field.
    QTest::newRow("obbligatorio vuoto") << int(cDato::InputTesto) << true << "  " << false << "Importo obbligatorio!";
    QTest::newRow("facoltativo vuoto") << int(cDato::InputDecimale) << false << "" << true << "";
    QTest::newRow("importo") << int(cDato::InputDecimale) << true << "234,50" << true << "";
    QTest::newRow("importo illeggibile") << int(cDato::InputDecimale) << false << "12,3,4" << false
                                         << "Importo non valido!";
    // One hundredth over the maximum is enough. In a decimal field the limit is written with two
    // decimals, in a digits field without: "1.000,00" here, "1.000" below.
    QTest::newRow("oltre il massimo") << int(cDato::InputDecimale) << false << "1000,01" << false
                                      << "Importo non può essere superiore a 1.000,00!";
    QTest::newRow("sotto il minimo") << int(cDato::InputDecimale) << false << "-1" << false
                                     << "Importo non può essere inferiore a 0,00!";
    QTest::newRow("cifre") << int(cDato::InputCifre) << true << "0999" << true << "";
    QTest::newRow("cifre oltre il massimo")
        << int(cDato::InputCifre) << false << "1001" << false << "Importo non può essere superiore a 1.000!";
    // Twenty-one digits do not fit in a 64-bit integer. The number must still be reported as over
    // the maximum, not as unreadable or, after wrapping round, as valid.
    QTest::newRow("cifre oltre ogni importo") << int(cDato::InputCifre) << false << "123456789012345678901" << false
                                              << "Importo non può essere superiore a 1.000!";
    // The minus sign is refused as a character before any limit is compared, so the message
    // differs from the decimal row with the same "-1".
    QTest::newRow("non solo cifre") << int(cDato::InputCifre) << false << "-1" << false << "Importo non valido!";
    QTest::newRow("cifre con spazio") << int(cDato::InputCifre) << false << "12 3" << false << "Importo non valido!";
    QTest::newRow("codice fiscale") << int(cDato::InputCodiceFiscale) << true << "RSSMRA85T10A562S" << true << "";
    QTest::newRow("codice fiscale minuscolo")
        << int(cDato::InputCodiceFiscale) << true << "rssmra85t10a562s" << true << "";
    // The last digit of the place code, 2, is replaced by the letter N, and the check letter
    // changes with it from S to H.
    QTest::newRow("codice fiscale omocodice")
        << int(cDato::InputCodiceFiscale) << true << "RSSMRA85T10A56NH" << true << "";
    // The same replacement inside the day: 10 is written "1L", with V as the check letter.
    QTest::newRow("codice fiscale omocodice nel giorno")
        << int(cDato::InputCodiceFiscale) << true << "RSSMRA85T1LA562V" << true << "";
    QTest::newRow("codice fiscale di una società")
        << int(cDato::InputCodiceFiscale) << true << "01234567897" << true << "";
    QTest::newRow("codice fiscale, controllo errato")
        << int(cDato::InputCodiceFiscale) << false << "RSSMRA85T10A562T" << false << "Importo non valido!";
    // F is not among the letters that stand for a month.
    QTest::newRow("codice fiscale, mese inesistente")
        << int(cDato::InputCodiceFiscale) << false << "RSSMRA85F10A562S" << false << "Importo non valido!";
    // W is not one of the letters that may replace a digit.
    QTest::newRow("codice fiscale, lettera fuori posto")
        << int(cDato::InputCodiceFiscale) << false << "RSSMRA85T10A5W2S" << false << "Importo non valido!";
    QTest::newRow("codice fiscale corto")
        << int(cDato::InputCodiceFiscale) << false << "RSSMRA85T10A562" << false << "Importo non valido!";
    QTest::newRow("codice fiscale di una società errato")
        << int(cDato::InputCodiceFiscale) << false << "01234567890" << false << "Importo non valido!";
    // Far above the maximum of 1000 and still valid: the limits do not apply to this type. The
    // last digit is the check: the first ten give 47, and 3 brings it to 50.
    QTest::newRow("partita iva") << int(cDato::InputPartitaIva) << true << "12345678903" << true << "";
    QTest::newRow("partita iva, controllo errato")
        << int(cDato::InputPartitaIva) << false << "12345678904" << false << "Importo non valido!";
    QTest::newRow("partita iva corta") << int(cDato::InputPartitaIva) << false << "1234567890" << false
                                       << "Importo non valido!";
    QTest::newRow("partita iva con lettere")
        << int(cDato::InputPartitaIva) << false << "IT12345678903" << false << "Importo non valido!";
    QTest::newRow("codice") << int(cDato::InputCodice) << true << "ABC123" << true << "";
    // The text is set before binding and never typed, so nothing has turned it upper case. A code
    // is refused in lower case, while a tax code is accepted.
    QTest::newRow("codice minuscolo") << int(cDato::InputCodice) << false << "abc123" << false << "Importo non valido!";
    QTest::newRow("codice con segni") << int(cDato::InputCodice) << false << "AB-12" << false << "Importo non valido!";
    // The day is checked against the calendar: even in a leap year February stops at 29.
    QTest::newRow("data") << int(cDato::InputData) << false << "31/02/2024" << false << "Importo non valido!";
}

// Checks one row three ways: the result returned, the state DatoValido keeps afterwards, and the
// message shown, exactly one on failure and none on success.
void TestDato::validaDato()
{
    QFETCH(int, tipo);
    QFETCH(bool, obbligatorio);
    QFETCH(QString, testo);
    QFETCH(bool, valido);
    QFETCH(QString, messaggio);
    // Created before the validation runs, because it collects the messages counted below.
    MessaggiScriptati messaggi;
    QWidget finestra;
    // The message takes its title from the window holding the control, hence the parent widget and
    // this title.
    finestra.setWindowTitle(QStringLiteral("Clienti"));
    auto *casella = new QLineEdit(&finestra);
    casella->setText(testo);
    cDato d;
    d.ControlloAssociato(casella);
    d.Etichetta(QStringLiteral("Importo"));
    d.TipoInput(tipo);
    d.Obbligatorio(obbligatorio);
    d.ValoreMinimo(0);
    d.ValoreMassimo(QVariant::fromValue(Currency::daUnita(1000)));
    QCOMPARE(d.ValidaDato(false, false), valido);
    QCOMPARE(d.DatoValido(), valido);
    if (valido) {
        QCOMPARE(messaggi.conteggio(), 0);
    } else {
        QCOMPARE(messaggi.conteggio(), 1);
        QCOMPARE(messaggi.ultima().testo, messaggio);
        QCOMPARE(messaggi.ultima().stile, 48);
        QCOMPARE(messaggi.ultima().titolo, QStringLiteral("Clienti"));
    }
}

// The descriptor catches F4 on its control and calls the owner's method by name, passing the two
// widgets given when the list was linked.
void TestDato::tastoF4()
{
    ElenchiDiProva elenchi;
    QLineEdit codice;
    codice.setObjectName(QStringLiteral("txtCliente"));
    QLabel descrizione;
    descrizione.setObjectName(QStringLiteral("etcCliente"));
    cDato d;
    d.ControlloAssociato(&codice);
    QVERIFY(!d.HaElencoF4());
    d.LegaElencoF4(&elenchi, QStringLiteral("ElencoClienti"), &codice, &descrizione);
    QVERIFY(d.HaElencoF4());
    QTest::keyClick(&codice, Qt::Key_F4);
    QCOMPARE(elenchi.chiamate, QStringList({QStringLiteral("ElencoClienti:txtCliente:etcCliente")}));
    QCOMPARE(codice.text(), QStringLiteral("12"));
    // Another key is the control's own.
    QTest::keyClick(&codice, Qt::Key_A);
    QCOMPARE(elenchi.chiamate.size(), 1);
    // A method the owner lacks is told, not ignored.
    MessaggiScriptati messaggi;
    d.LegaElencoF4(&elenchi, QStringLiteral("ElencoInesistente"), &codice, &descrizione);
    QTest::keyClick(&codice, Qt::Key_F4);
    QCOMPARE(messaggi.conteggio(), 1);
    QVERIFY(messaggi.ultima().testo.contains(QStringLiteral("ElencoInesistente")));
}

// The slots of a card: indices run from 0 to the count less one, and any other index throws Errore
// instead of reading outside the array.
void TestDato::datiScheda()
{
    DatiScheda aDati;
    QCOMPARE(aDati.Conteggio(), 0);
    QVERIFY_THROWS_EXCEPTION(Errore, aDati[0]);
    aDati.Crea(3);
    QCOMPARE(aDati.Conteggio(), 3);
    // Linked descriptors are given as pointers to other slots; setting an empty list removes the
    // links.
    cDato *primo = &aDati[0];
    aDati[1].DatiCollegati({primo});
    QCOMPARE(aDati[1].DatiCollegati().size(), 1);
    aDati[1].DatiCollegati({});
    QVERIFY(aDati[1].DatiCollegati().isEmpty());
    // An emptied slot gets a fresh descriptor on first use.
    aDati[2].Etichetta(QStringLiteral("Vecchio"));
    aDati.Svuota(2);
    QCOMPARE(aDati[2].Etichetta(), QString());
    QVERIFY_THROWS_EXCEPTION(Errore, aDati[3]);
    QVERIFY_THROWS_EXCEPTION(Errore, aDati[-1]);
}

// A table of definitions binds each control by its name and sets it up; a
// name the window lacks is refused, not skipped.
void TestDato::definizioni()
{
    QWidget finestra;
    // The children are found by object name, so the names set here must equal the "controllo"
    // texts of the table.
    auto *codice = new QLineEdit(&finestra);
    codice->setObjectName(QStringLiteral("txtCodice"));
    auto *importo = new QLineEdit(&finestra);
    importo->setObjectName(QStringLiteral("txtImporto"));
    // The enumerators are the slot indices and the last one is their count, so a new field goes
    // before NumeroDati.
    enum : quint8 { DatoCodice, DatoImporto, NumeroDati };
    const DefinizioneDato definizioni[] = {
        {.n = DatoCodice,
         .controllo = "txtCodice",
         .etichetta = "Codice",
         .lunghezza = 6,
         .obbligatorio = true,
         .maiuscolo = true,
         .senzaSpazi = true,
         .controllaAllUscita = true},
        {.n = DatoImporto,
         .controllo = "txtImporto",
         .etichetta = "Importo",
         .tipoInput = cDato::InputDecimale,
         .decimali = 3,
         .minimo = 0,
         .massimo = 1000},
    };
    DatiScheda aDati;
    // The slots must exist before the table is applied, since each definition is written to the
    // slot numbered by its "n".
    aDati.Crea(NumeroDati);
    ApplicaDefinizioni(aDati, &finestra, definizioni);
    QCOMPARE(aDati[DatoCodice].ControlloAssociato(), codice);
    QCOMPARE(aDati[DatoCodice].Etichetta(), QStringLiteral("Codice"));
    // The length reaches the control itself, not only the descriptor.
    QCOMPARE(codice->maxLength(), 6);
    QVERIFY(aDati[DatoCodice].Obbligatorio() && aDati[DatoCodice].Maiuscolo() && aDati[DatoCodice].SenzaSpazi());
    QVERIFY(aDati[DatoCodice].ControllaAllUscita());
    QCOMPARE(aDati[DatoImporto].ControlloAssociato(), importo);
    // QCOMPARE wants the same type on both sides, hence the conversion of the enumerator.
    QCOMPARE(aDati[DatoImporto].TipoInput(), qint32(cDato::InputDecimale));
    QCOMPARE(aDati[DatoImporto].Decimali(), quint8(3));
    QCOMPARE(aDati[DatoImporto].ValoreMassimo().toDouble(), 1000.0);
    QCOMPARE(aDati[DatoImporto].ValoreMinimo().toDouble(), 0.0);
    // Settings left out of a table row stay off: the second row names neither of these.
    QVERIFY(!aDati[DatoImporto].Obbligatorio() && !aDati[DatoImporto].ControllaAllUscita());

    const DefinizioneDato sbagliata[] = {{.n = DatoCodice, .controllo = "txtAssente"}};
    QVERIFY_THROWS_EXCEPTION(Errore, ApplicaDefinizioni(aDati, &finestra, sbagliata));
}

// These tests create widgets and send them keys and clicks, so they need the full application and
// not the guiless form of the macro.
PROVA_MAIN(TestDato)
} // namespace tst_dato

#include "tst_dato.moc"
