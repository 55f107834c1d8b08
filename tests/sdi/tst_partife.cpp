// The blocks of the e-invoice header: transmission data and the two parties,
// written from records built here, compared with the exact expected text.
#include "common/Currency.h"
#include "sdi/BlocchiPartiFE.h"
#include "support/RaccoltaProve.h"

#include <QTest>

namespace tst_partife {

using namespace mFatturaElettronica;

namespace {

// Compares five writers of e-invoice header blocks with the exact text they must produce. Each row
// of blocco_data() carries a record, one of these values as the block to write, and the expected
// lines; blocco() picks the writer from that value and compares the whole string. The records
// start from Base() and change only the fields the row is about, so whatever a row does not
// mention has the value given there. The last two values are for self-invoices, where the parties
// trade places: the customer fields fill the seller's block and the company's fields the buyer's.
enum Blocco { Trasmissione, Cedente, Cessionario, CedenteAuto, CessionarioAuto };

// Expected lines, each ending in CR LF.
QString Righe(std::initializer_list<const char *> righe)
{
    // The literals hold letters such as è, ü and ß, hence the decoding as UTF-8. The last line
    // gets its line ending too: two tags give tag, CR LF, tag, CR LF, so a writer that leaves out
    // the final one fails.
    QString r;
    for (const char *riga : righe)
        r += QString::fromUtf8(riga) + QStringLiteral("\r\n");
    return r;
}

// A company (not a natural person) with a VAT number, transmitting itself,
// and a company customer with a VAT number and its registered office.
RecordFattura Base()
{
    // Returned by value, so each row changes its own copy and no row can affect another.
    RecordFattura r;
    r.FormatoVersione12 = true;
    r.ProgressivoInvio = QStringLiteral("00042");
    r.FormatoTrasmissione = QStringLiteral("FPR12");
    r.CodiceDestinatario = QStringLiteral("ABC1234");
    r.IdPaeseTrasmittente = QStringLiteral("IT");
    // The same code as the company's VAT number below; the row with an outside transmitter
    // replaces it to show that the two are read from separate fields.
    r.IdCodiceTrasmittente = QStringLiteral("01234567890");
    r.IdPaeseCedente = QStringLiteral("IT");
    r.IdCodiceCedente = QStringLiteral("01234567890");
    r.CodiceFiscaleCedente = QStringLiteral("01234567890");
    // The ampersand is stored raw. The expected texts hold it escaped, so escaping is the writer's
    // job and the record must not be escaped beforehand.
    r.DenominazioneCedente = QStringLiteral("Studio Rossi & Bianchi");
    r.RegimeFiscaleCedente = QStringLiteral("RF01");
    r.IndirizzoCedente = QStringLiteral("Via Roma");
    // The company's street number has its own field and gets its own element. The customer's is
    // part of the address line below, which is why the customer's seat is expected without a
    // NumeroCivico element.
    r.NumeroCivicoCedente = QStringLiteral("12/A");
    r.CAPCedente = QStringLiteral("20100");
    r.ComuneCedente = QStringLiteral("Milano");
    r.ProvinciaCedente = QStringLiteral("MI");
    r.NazioneCedente = QStringLiteral("IT");
    r.IdPaeseCessionario = QStringLiteral("IT");
    r.IdCodiceCessionario = QStringLiteral("09876543210");
    r.CodiceFiscaleCessionario = QStringLiteral("09876543210");
    // The accented letter is expected unchanged in the customer's name and only the ampersand is
    // escaped; compare the administration's reference in the REA row, where the accent is
    // replaced.
    r.DenominazioneCessionario = QStringLiteral("Caffè & Co. S.r.l.");
    r.IndirizzoCessionario = QStringLiteral("Piazza Duomo 1");
    r.CAPCessionario = QStringLiteral("50122");
    r.ComuneCessionario = QStringLiteral("Firenze");
    r.ProvinciaCessionario = QStringLiteral("FI");
    r.NazioneCessionario = QStringLiteral("IT");
    return r;
}

} // namespace

// One table drives all the writers. They take a record and return a string, so the test needs no
// database or stored document.
class TestPartiFE : public QObject
{
    Q_OBJECT

private slots:
    void blocco_data();
    void blocco();
};

void TestPartiFE::blocco_data()
{
    // The whole record travels in the row, so a row is complete in itself and can be run alone by
    // its name.
    QTest::addColumn<RecordFattura>("record");
    // The block is stored as a plain int, which spares registering the enum as a meta type; each
    // row therefore has to cast its value, or the type check of the column fails.
    QTest::addColumn<int>("blocco");
    QTest::addColumn<QString>("atteso");

    {
        RecordFattura r = Base();
        // With both contacts filled, the contacts block comes after the recipient code, telephone
        // before e-mail. No PEC element is expected because Base() leaves that field empty.
        r.TelefonoTrasmittente = QStringLiteral("02 1234567");
        r.EmailTrasmittente = QStringLiteral("info@rossi.it");
        QTest::newRow("trasmittente con contatti")
            << r << int(Trasmissione)
            << Righe({"<DatiTrasmissione>", "<IdTrasmittente>", "<IdPaese>IT</IdPaese>",
                      "<IdCodice>01234567890</IdCodice>", "</IdTrasmittente>",
                      "<ProgressivoInvio>00042</ProgressivoInvio>", "<FormatoTrasmissione>FPR12</FormatoTrasmissione>",
                      "<CodiceDestinatario>ABC1234</CodiceDestinatario>", "<ContattiTrasmittente>",
                      "<Telefono>02 1234567</Telefono>", "<Email>info@rossi.it</Email>", "</ContattiTrasmittente>",
                      "</DatiTrasmissione>"});
    }
    {
        // Blank contacts give no block; delivery by PEC.
        RecordFattura r = Base();
        // Spaces count as empty. Otherwise the output would hold a contacts block with a blank
        // telephone in it.
        r.TelefonoTrasmittente = QStringLiteral("   ");
        r.CodiceDestinatario = QStringLiteral("0000000");
        // The PEC address gets its own element after the recipient code, which is still written
        // with its seven zeros.
        r.PECDestinatario = QStringLiteral("fatture@pec.cliente.it");
        QTest::newRow("PEC senza contatti")
            << r << int(Trasmissione)
            << Righe({"<DatiTrasmissione>", "<IdTrasmittente>", "<IdPaese>IT</IdPaese>",
                      "<IdCodice>01234567890</IdCodice>", "</IdTrasmittente>",
                      "<ProgressivoInvio>00042</ProgressivoInvio>", "<FormatoTrasmissione>FPR12</FormatoTrasmissione>",
                      "<CodiceDestinatario>0000000</CodiceDestinatario>",
                      "<PECDestinatario>fatture@pec.cliente.it</PECDestinatario>", "</DatiTrasmissione>"});
    }
    {
        // An outside transmitter, a public administration's office code.
        RecordFattura r = Base();
        r.IdPaeseTrasmittente = QStringLiteral("IT");
        // A sixteen-character tax code goes into IdCodice as it stands; the element is not limited
        // to eleven-digit VAT numbers.
        r.IdCodiceTrasmittente = QStringLiteral("RSSMRA70A01F205X");
        // One contact is enough to open the block, and the missing telephone leaves no empty
        // element behind.
        r.EmailTrasmittente = QStringLiteral("invii@intermediario.it");
        r.FormatoTrasmissione = QStringLiteral("FPA12");
        // The code for a public administration has six characters instead of the seven used with
        // FPR12. It is written at its own length, without padding.
        r.CodiceDestinatario = QStringLiteral("UFE123");
        QTest::newRow("trasmittente esterno PA")
            << r << int(Trasmissione)
            << Righe({"<DatiTrasmissione>", "<IdTrasmittente>", "<IdPaese>IT</IdPaese>",
                      "<IdCodice>RSSMRA70A01F205X</IdCodice>", "</IdTrasmittente>",
                      "<ProgressivoInvio>00042</ProgressivoInvio>", "<FormatoTrasmissione>FPA12</FormatoTrasmissione>",
                      "<CodiceDestinatario>UFE123</CodiceDestinatario>", "<ContattiTrasmittente>",
                      "<Email>invii@intermediario.it</Email>", "</ContattiTrasmittente>", "</DatiTrasmissione>"});
    }
    {
        // A company with its registry entry and no capital; contacts; the
        // administration's reference.
        RecordFattura r = Base();
        r.UfficioREA = QStringLiteral("MI");
        // The capital is left unset here but is still expected as 0.00: inside the REA block a
        // zero amount is written, whereas an empty text field elsewhere leaves no element.
        r.NumeroREA = QStringLiteral("1234567");
        r.SocioUnico = QStringLiteral("SM");
        r.StatoLiquidazione = QStringLiteral("LN");
        // The fax alone opens the contacts block, without elements for the telephone or the
        // e-mail.
        r.FaxCedente = QStringLiteral("02 7654321");
        // The accented letter becomes a plain e followed by an apostrophe, and that apostrophe is
        // then escaped. The replacement has to come before the escaping, or the new apostrophe
        // would stay raw.
        r.RiferimentoAmministrazione = QStringLiteral("Rif. è");
        QTest::newRow("società con REA senza capitale")
            << r << int(Cedente)
            << Righe({"<CedentePrestatore>",
                      "<DatiAnagrafici>",
                      "<IdFiscaleIVA>",
                      "<IdPaese>IT</IdPaese>",
                      "<IdCodice>01234567890</IdCodice>",
                      "</IdFiscaleIVA>",
                      "<CodiceFiscale>01234567890</CodiceFiscale>",
                      "<Anagrafica>",
                      "<Denominazione>Studio Rossi &amp; Bianchi</Denominazione>",
                      "</Anagrafica>",
                      "<RegimeFiscale>RF01</RegimeFiscale>",
                      "</DatiAnagrafici>",
                      "<Sede>",
                      "<Indirizzo>Via Roma</Indirizzo>",
                      "<NumeroCivico>12/A</NumeroCivico>",
                      "<CAP>20100</CAP>",
                      "<Comune>Milano</Comune>",
                      "<Provincia>MI</Provincia>",
                      "<Nazione>IT</Nazione>",
                      "</Sede>",
                      "<IscrizioneREA>",
                      "<Ufficio>MI</Ufficio>",
                      "<NumeroREA>1234567</NumeroREA>",
                      "<CapitaleSociale>0.00</CapitaleSociale>",
                      "<SocioUnico>SM</SocioUnico>",
                      "<StatoLiquidazione>LN</StatoLiquidazione>",
                      "</IscrizioneREA>",
                      "<Contatti>",
                      "<Fax>02 7654321</Fax>",
                      "</Contatti>",
                      "<RiferimentoAmministrazione>Rif. e&apos;</RiferimentoAmministrazione>",
                      "</CedentePrestatore>"});
    }
    {
        // The capital is a two-decimal element: rounded half away from zero.
        RecordFattura r = Base();
        r.UfficioREA = QStringLiteral("RM");
        r.NumeroREA = QStringLiteral("99");
        // The raw value counts ten-thousandths: 123456750 is 12345.6750. At two decimals this is
        // exactly halfway and must give 12345.68; cutting off the digits would give 12345.67. The
        // output has a decimal point and no thousands separator.
        r.CapitaleSociale = Currency::daGrezzo(123456750); // 12,345.675
        r.SocioUnico = QStringLiteral("SU");
        r.StatoLiquidazione = QStringLiteral("LS");
        // With no contacts and no reference in the record, the block closes right after the REA
        // entry.
        QTest::newRow("capitale a due decimali") << r << int(Cedente)
                                                 << Righe({"<CedentePrestatore>",
                                                           "<DatiAnagrafici>",
                                                           "<IdFiscaleIVA>",
                                                           "<IdPaese>IT</IdPaese>",
                                                           "<IdCodice>01234567890</IdCodice>",
                                                           "</IdFiscaleIVA>",
                                                           "<CodiceFiscale>01234567890</CodiceFiscale>",
                                                           "<Anagrafica>",
                                                           "<Denominazione>Studio Rossi &amp; Bianchi</Denominazione>",
                                                           "</Anagrafica>",
                                                           "<RegimeFiscale>RF01</RegimeFiscale>",
                                                           "</DatiAnagrafici>",
                                                           "<Sede>",
                                                           "<Indirizzo>Via Roma</Indirizzo>",
                                                           "<NumeroCivico>12/A</NumeroCivico>",
                                                           "<CAP>20100</CAP>",
                                                           "<Comune>Milano</Comune>",
                                                           "<Provincia>MI</Provincia>",
                                                           "<Nazione>IT</Nazione>",
                                                           "</Sede>",
                                                           "<IscrizioneREA>",
                                                           "<Ufficio>RM</Ufficio>",
                                                           "<NumeroREA>99</NumeroREA>",
                                                           "<CapitaleSociale>12345.68</CapitaleSociale>",
                                                           "<SocioUnico>SU</SocioUnico>",
                                                           "<StatoLiquidazione>LS</StatoLiquidazione>",
                                                           "</IscrizioneREA>",
                                                           "</CedentePrestatore>"});
    }
    {
        // A natural person on a professional register; the VAT identity
        // tags are written even when both values are empty; blank contacts
        // give no block.
        RecordFattura r = Base();
        // Both parts of the VAT identity are removed, yet the opening and closing tags are
        // expected with nothing between them. The customer's block behaves differently: there the
        // tags disappear as well.
        r.IdPaeseCedente.clear();
        r.IdCodiceCedente.clear();
        r.CodiceFiscaleCedente = QStringLiteral("RSSMRA70A01F205X");
        // The company name from Base() has to be cleared, since this row expects the first name
        // and surname in its place.
        r.DenominazioneCedente.clear();
        r.NomeCedente = QStringLiteral("Mario");
        // An apostrophe typed by the user is escaped like the ampersand in the company name.
        r.CognomeCedente = QStringLiteral("D'Rossi");
        // The title follows the surname; for a company it follows the company name instead.
        r.TitoloCedente = QStringLiteral("Avv.");
        // The four register elements stand between the name and the tax regime. The order matters
        // because the text is compared as a whole.
        r.AlboProfessionale = QStringLiteral("Ordine degli Avvocati");
        r.ProvinciaAlbo = QStringLiteral("MI");
        r.NumeroIscrizioneAlbo = QStringLiteral("A/123");
        // Stored as day/month/year and written as year-month-day: 05/03/1999 becomes 1999-03-05.
        // Day and month are both valid as a month, so swapping them would give the wrong but
        // plausible 1999-05-03.
        r.DataIscrizioneAlbo = QStringLiteral("05/03/1999");
        r.RegimeFiscaleCedente = QStringLiteral("RF19");
        // A single space in each contact is treated as no contact, so the seller's block ends with
        // the seat.
        r.TelefonoCedente = QStringLiteral(" ");
        r.EmailCedente = QStringLiteral(" ");
        QTest::newRow("persona fisica iscritta all'albo")
            << r << int(Cedente)
            << Righe({"<CedentePrestatore>",
                      "<DatiAnagrafici>",
                      "<IdFiscaleIVA>",
                      "</IdFiscaleIVA>",
                      "<CodiceFiscale>RSSMRA70A01F205X</CodiceFiscale>",
                      "<Anagrafica>",
                      "<Nome>Mario</Nome>",
                      "<Cognome>D&apos;Rossi</Cognome>",
                      "<Titolo>Avv.</Titolo>",
                      "</Anagrafica>",
                      "<AlboProfessionale>Ordine degli Avvocati</AlboProfessionale>",
                      "<ProvinciaAlbo>MI</ProvinciaAlbo>",
                      "<NumeroIscrizioneAlbo>A/123</NumeroIscrizioneAlbo>",
                      "<DataIscrizioneAlbo>1999-03-05</DataIscrizioneAlbo>",
                      "<RegimeFiscale>RF19</RegimeFiscale>",
                      "</DatiAnagrafici>",
                      "<Sede>",
                      "<Indirizzo>Via Roma</Indirizzo>",
                      "<NumeroCivico>12/A</NumeroCivico>",
                      "<CAP>20100</CAP>",
                      "<Comune>Milano</Comune>",
                      "<Provincia>MI</Provincia>",
                      "<Nazione>IT</Nazione>",
                      "</Sede>",
                      "</CedentePrestatore>"});
    }
    {
        // A company customer: name normalised; with its stable organisation.
        RecordFattura r = Base();
        // The title is the customer's own field and is written after the company name, inside the
        // same Anagrafica element.
        r.TitoloCessionario = QStringLiteral("Spett.le");
        // The stable organisation is a second address after the seat, with the same element order.
        // Its street number is in the address line, so no separate element is expected.
        r.IndirizzoStabileOrganizzazione = QStringLiteral("Via Po 3");
        r.CAPStabileOrganizzazione = QStringLiteral("10121");
        r.ComuneStabileOrganizzazione = QStringLiteral("Torino");
        r.ProvinciaStabileOrganizzazione = QStringLiteral("TO");
        r.NazioneStabileOrganizzazione = QStringLiteral("IT");
        QTest::newRow("società con stabile organizzazione")
            << r << int(Cessionario)
            << Righe({"<CessionarioCommittente>",
                      "<DatiAnagrafici>",
                      "<IdFiscaleIVA>",
                      "<IdPaese>IT</IdPaese>",
                      "<IdCodice>09876543210</IdCodice>",
                      "</IdFiscaleIVA>",
                      "<CodiceFiscale>09876543210</CodiceFiscale>",
                      "<Anagrafica>",
                      "<Denominazione>Caffè &amp; Co. S.r.l.</Denominazione>",
                      "<Titolo>Spett.le</Titolo>",
                      "</Anagrafica>",
                      "</DatiAnagrafici>",
                      "<Sede>",
                      "<Indirizzo>Piazza Duomo 1</Indirizzo>",
                      "<CAP>50122</CAP>",
                      "<Comune>Firenze</Comune>",
                      "<Provincia>FI</Provincia>",
                      "<Nazione>IT</Nazione>",
                      "</Sede>",
                      "<StabileOrganizzazione>",
                      "<Indirizzo>Via Po 3</Indirizzo>",
                      "<CAP>10121</CAP>",
                      "<Comune>Torino</Comune>",
                      "<Provincia>TO</Provincia>",
                      "<Nazione>IT</Nazione>",
                      "</StabileOrganizzazione>",
                      "</CessionarioCommittente>"});
    }
    {
        // A private customer: no VAT identity, first name and surname; a
        // stable organisation without address is not written.
        RecordFattura r = Base();
        // For a customer, an empty VAT identity drops the IdFiscaleIVA tags altogether, and the
        // block begins with the tax code.
        r.IdPaeseCessionario.clear();
        r.IdCodiceCessionario.clear();
        r.CodiceFiscaleCessionario = QStringLiteral("VRDLGU80B02H501Y");
        // Clearing the company name lets the first name and surname appear; no title is set, so
        // none is written.
        r.DenominazioneCessionario.clear();
        r.NomeCessionario = QStringLiteral("Luigi");
        r.CognomeCessionario = QStringLiteral("Verdi");
        // A postcode alone must not open the stable organisation block: what decides is the
        // address, which Base() leaves empty.
        r.CAPStabileOrganizzazione = QStringLiteral("10121");
        QTest::newRow("privato senza partita iva")
            << r << int(Cessionario)
            << Righe({"<CessionarioCommittente>", "<DatiAnagrafici>", "<CodiceFiscale>VRDLGU80B02H501Y</CodiceFiscale>",
                      "<Anagrafica>", "<Nome>Luigi</Nome>", "<Cognome>Verdi</Cognome>", "</Anagrafica>",
                      "</DatiAnagrafici>", "<Sede>", "<Indirizzo>Piazza Duomo 1</Indirizzo>", "<CAP>50122</CAP>",
                      "<Comune>Firenze</Comune>", "<Provincia>FI</Provincia>", "<Nazione>IT</Nazione>", "</Sede>",
                      "</CessionarioCommittente>"});
    }
    {
        // A foreign customer without VAT number (the gathering gave it the
        // eleven zeros); its postcode as stored.
        RecordFattura r = Base();
        r.IdPaeseCessionario = QStringLiteral("DE");
        // The writer copies the code as it finds it. It neither recognises the zeros as a missing
        // number nor drops the element because of them.
        r.IdCodiceCessionario = QStringLiteral("00000000000");
        // An empty tax code leaves no CodiceFiscale element, so the name follows the VAT identity
        // directly.
        r.CodiceFiscaleCessionario.clear();
        // The umlaut here and the ß in the street are expected unchanged in the output.
        r.DenominazioneCessionario = QStringLiteral("Müller GmbH");
        r.IndirizzoCessionario = QStringLiteral("Hauptstraße 5");
        r.CAPCessionario = QStringLiteral("10115");
        r.ComuneCessionario = QStringLiteral("Berlin");
        // Without a province, the country follows the town directly instead of coming after an
        // empty element.
        r.ProvinciaCessionario.clear();
        r.NazioneCessionario = QStringLiteral("DE");
        QTest::newRow("estero senza partita iva")
            << r << int(Cessionario)
            << Righe({"<CessionarioCommittente>", "<DatiAnagrafici>", "<IdFiscaleIVA>", "<IdPaese>DE</IdPaese>",
                      "<IdCodice>00000000000</IdCodice>", "</IdFiscaleIVA>", "<Anagrafica>",
                      "<Denominazione>Müller GmbH</Denominazione>", "</Anagrafica>", "</DatiAnagrafici>", "<Sede>",
                      "<Indirizzo>Hauptstraße 5</Indirizzo>", "<CAP>10115</CAP>", "<Comune>Berlin</Comune>",
                      "<Nazione>DE</Nazione>", "</Sede>", "</CessionarioCommittente>"});
    }
    {
        // Agricultural self-invoice: the supplier sells under RF04, with its
        // stable organisation; nothing of the company's registers.
        RecordFattura r = Base();
        // The customer fields of the record now describe the seller, so the expected name, codes
        // and seat are those Base() gives for the customer.
        r.Autofattura = true;
        // This flag is what turns the regime into RF04. The company's own regime in the record is
        // still RF01, so the expected value cannot have been copied from it.
        r.AutofatturaAgricola = true;
        // These four fields belong to the company, not to the supplier. They are filled on
        // purpose: if the writer took any of them, its element would appear and the comparison
        // would fail.
        r.UfficioREA = QStringLiteral("MI");
        r.AlboProfessionale = QStringLiteral("Albo");
        r.TelefonoCedente = QStringLiteral("02 1");
        r.RiferimentoAmministrazione = QStringLiteral("X");
        // The stable organisation belongs to the customer side of the record, so it moves with
        // that party into the seller's block and keeps its place after the seat.
        r.IndirizzoStabileOrganizzazione = QStringLiteral("Via Po 3");
        r.CAPStabileOrganizzazione = QStringLiteral("10121");
        r.ComuneStabileOrganizzazione = QStringLiteral("Torino");
        r.ProvinciaStabileOrganizzazione = QStringLiteral("TO");
        r.NazioneStabileOrganizzazione = QStringLiteral("IT");
        QTest::newRow("autofattura agricola: cedente RF04")
            << r << int(CedenteAuto)
            << Righe({"<CedentePrestatore>",
                      "<DatiAnagrafici>",
                      "<IdFiscaleIVA>",
                      "<IdPaese>IT</IdPaese>",
                      "<IdCodice>09876543210</IdCodice>",
                      "</IdFiscaleIVA>",
                      "<CodiceFiscale>09876543210</CodiceFiscale>",
                      "<Anagrafica>",
                      "<Denominazione>Caffè &amp; Co. S.r.l.</Denominazione>",
                      "</Anagrafica>",
                      "<RegimeFiscale>RF04</RegimeFiscale>",
                      "</DatiAnagrafici>",
                      "<Sede>",
                      "<Indirizzo>Piazza Duomo 1</Indirizzo>",
                      "<CAP>50122</CAP>",
                      "<Comune>Firenze</Comune>",
                      "<Provincia>FI</Provincia>",
                      "<Nazione>IT</Nazione>",
                      "</Sede>",
                      "<StabileOrganizzazione>",
                      "<Indirizzo>Via Po 3</Indirizzo>",
                      "<CAP>10121</CAP>",
                      "<Comune>Torino</Comune>",
                      "<Provincia>TO</Provincia>",
                      "<Nazione>IT</Nazione>",
                      "</StabileOrganizzazione>",
                      "</CedentePrestatore>"});
    }
    {
        // Any other self-invoice: RF01; a supplier without VAT number has no
        // VAT identity tags.
        RecordFattura r = Base();
        r.Autofattura = true;
        // The country is filled and the code is not: a country alone does not open the VAT
        // identity. The seat still shows IT, because its country is read from NazioneCessionario
        // and not from this field.
        r.IdPaeseCessionario = QStringLiteral("SM");
        r.IdCodiceCessionario.clear();
        // With the tax code gone too, the personal data begin directly with the name.
        r.CodiceFiscaleCessionario.clear();
        QTest::newRow("autofattura: cedente RF01")
            << r << int(CedenteAuto)
            << Righe({"<CedentePrestatore>", "<DatiAnagrafici>", "<Anagrafica>",
                      "<Denominazione>Caffè &amp; Co. S.r.l.</Denominazione>", "</Anagrafica>",
                      "<RegimeFiscale>RF01</RegimeFiscale>", "</DatiAnagrafici>", "<Sede>",
                      "<Indirizzo>Piazza Duomo 1</Indirizzo>", "<CAP>50122</CAP>", "<Comune>Firenze</Comune>",
                      "<Provincia>FI</Provincia>", "<Nazione>IT</Nazione>", "</Sede>", "</CedentePrestatore>"});
    }
    {
        // The company buys: its VAT identity always, its name with the EORI
        // code, its seat with the street number; no regime, register, REA,
        // contacts or reference.
        RecordFattura r = Base();
        // The mirror of the seller's case: the company's fields, which an ordinary invoice writes
        // as the seller, fill the buyer's block here.
        r.Autofattura = true;
        // The EORI code is the last element of Anagrafica, after the company name.
        r.CodEORICedente = QStringLiteral("IT01234567890");
        // Filled so that a leak would show: none of these five values may reach the buyer's block,
        // although the ordinary seller's block has elements for them. The regime RF01 from Base()
        // must stay out for the same reason.
        r.AlboProfessionale = QStringLiteral("Albo");
        r.UfficioREA = QStringLiteral("MI");
        r.NumeroREA = QStringLiteral("1");
        r.TelefonoCedente = QStringLiteral("02 1");
        r.RiferimentoAmministrazione = QStringLiteral("X");
        QTest::newRow("autofattura: l'azienda cessionaria")
            << r << int(CessionarioAuto)
            << Righe({"<CessionarioCommittente>",
                      "<DatiAnagrafici>",
                      "<IdFiscaleIVA>",
                      "<IdPaese>IT</IdPaese>",
                      "<IdCodice>01234567890</IdCodice>",
                      "</IdFiscaleIVA>",
                      "<CodiceFiscale>01234567890</CodiceFiscale>",
                      "<Anagrafica>",
                      "<Denominazione>Studio Rossi &amp; Bianchi</Denominazione>",
                      "<CodEORI>IT01234567890</CodEORI>",
                      "</Anagrafica>",
                      "</DatiAnagrafici>",
                      "<Sede>",
                      "<Indirizzo>Via Roma</Indirizzo>",
                      "<NumeroCivico>12/A</NumeroCivico>",
                      "<CAP>20100</CAP>",
                      "<Comune>Milano</Comune>",
                      "<Provincia>MI</Provincia>",
                      "<Nazione>IT</Nazione>",
                      "</Sede>",
                      "</CessionarioCommittente>"});
    }
    {
        // The company keeps its VAT identity tags even when both values are empty, as it does when
        // it is the seller of an ordinary invoice. A supplier in a self-invoice loses them
        // instead.
        RecordFattura r = Base();
        r.Autofattura = true;
        // Only the VAT identity is cleared. The tax code is a separate field and still comes from
        // Base(), so it follows the empty tags. No EORI code is set here, so that element is
        // missing too.
        r.IdPaeseCedente.clear();
        r.IdCodiceCedente.clear();
        QTest::newRow("autofattura: identità IVA vuota dell'azienda")
            << r << int(CessionarioAuto)
            << Righe({"<CessionarioCommittente>", "<DatiAnagrafici>", "<IdFiscaleIVA>", "</IdFiscaleIVA>",
                      "<CodiceFiscale>01234567890</CodiceFiscale>", "<Anagrafica>",
                      "<Denominazione>Studio Rossi &amp; Bianchi</Denominazione>", "</Anagrafica>", "</DatiAnagrafici>",
                      "<Sede>", "<Indirizzo>Via Roma</Indirizzo>", "<NumeroCivico>12/A</NumeroCivico>",
                      "<CAP>20100</CAP>", "<Comune>Milano</Comune>", "<Provincia>MI</Provincia>",
                      "<Nazione>IT</Nazione>", "</Sede>", "</CessionarioCommittente>"});
    }
}

void TestPartiFE::blocco()
{
    // Names and types must match the columns declared in blocco_data(); a mismatch shows up only
    // when the test runs.
    QFETCH(RecordFattura, record);
    QFETCH(int, blocco);
    QFETCH(QString, atteso);
    QString scritto;
    // The switch works on an int, so the compiler does not warn about a value without a case. A
    // new value in Blocco needs its own case here, or it would be written as the buyer of a
    // self-invoice.
    switch (blocco) {
    case Trasmissione:
        scritto = ScriviDatiTrasmissione(record);
        break;
    case Cedente:
        scritto = ScriviCedentePrestatore(record);
        break;
    case Cessionario:
        scritto = ScriviCessionarioCommittente(record);
        break;
    case CedenteAuto:
        scritto = ScriviCedenteAutofattura(record);
        break;
    // Stands for CessionarioAuto, the one value without a case of its own.
    default:
        scritto = ScriviCessionarioAutofattura(record);
        break;
    }
    // The whole text is compared at once, so element order, escaping, omitted elements and every
    // line ending are all checked together.
    QCOMPARE(scritto, atteso);
}

PROVA_GUILESS_MAIN(TestPartiFE)
} // namespace tst_partife

#include "tst_partife.moc"
