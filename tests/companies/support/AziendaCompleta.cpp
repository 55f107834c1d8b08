/*
 * Builds on AmbienteAziende a company whose general data are filled in, then leaves it open for a
 * test. Default rows are overlaid with the caller's values, written to the company database, and
 * only then is the catalogue rebuilt and the company opened, so both start from the final data.
 * The two readers open the files directly, so they show what is really stored and committed.
 */
#include "support/AziendaCompleta.h"

#include "companies/mCataloghi.h"
#include "shell/Avvio.h"

#include <QFile>
#include <QtTest>

#include <SQLiteCpp/SQLiteCpp.h>

using namespace AziendaDiProva;

namespace {

// Sets the given columns through bound values, for example "UPDATE DatiStudio SET Coda = ?" with
// "/A". There is no WHERE, so it relies on the table holding a single row. Names and values are
// collected in one pass, which keeps each placeholder in step with its value.
void aggiorna(const QString &file, const QString &tabella, const Riga &riga)
{
    // Without columns the statement would end at SET, which SQLite rejects.
    if (riga.isEmpty())
        return;
    QStringList campi;
    QVariantList valori;
    for (auto it = riga.cbegin(); it != riga.cend(); ++it) {
        campi << it.key() + QStringLiteral(" = ?");
        valori << it.value();
    }
    Esegui(file, QStringLiteral("UPDATE %1 SET %2").arg(tabella, campi.join(QLatin1Char(','))), valori);
}

} // namespace

// At the scale noted below, 200000 is 20 per cent and 40000 is 4. The codes in CodSiglaIvaCassa1
// and 2 are padded to five characters and must match the SigleIva rows that the constructor
// inserts.
Riga AziendaCompleta::DatiStudio()
{
    // Amounts in ten-thousandths, as stored.
    return {{"TipoRA", "A"},
            {"AlqRA", 200000},
            {"TipoAR", "RT03"},
            {"AlqAR", 40000},
            {"CausalePagamentoAR", "A"},
            {"TipoCassa1", "TC01"},
            {"AlqCassa1", 40000},
            {"AssoggettamentoRA1", 1},
            {"CodSiglaIvaCassa1", "   22"},
            {"TipoCassa2", "TC04"},
            {"AlqCassa2", 20000},
            {"AssoggettamentoRA2", 0},
            {"CodSiglaIvaCassa2", "   10"},
            {"Coda", "/A"},
            {"Coda2", "/B"},
            {"Coda3", "/C"},
            {"Coda4", "/D"},
            {"TipoDocumento", "TD01"},
            {"TipoDocumento2", "TD01"},
            {"TipoDocumento3", "TD04"},
            {"Caratteristica", "I"},
            {"Caratteristica2", "D"},
            {"Caratteristica3", "S"},
            {"DescrizioneDocumento", "Parcella"},
            {"DescrizioneDocumentoNC", "Nota di credito"},
            {"DescrizioneDocumentoPF", "Avviso di parcella"},
            {"StampaLogo", 0}};
}

// Returned by value, so the overrides of one test do not reach the defaults of the next.
Riga AziendaCompleta::DatiFattura()
{
    return {{"IdPaese", "IT"},
            {"IdCodice", "01234567897"},
            {"CodiceFiscale", "RSSMRA80A01H501U"},
            {"Cognome", "Rossi"},
            {"Nome", "Mario"},
            {"Titolo", "Dott."},
            {"Indirizzo", "Via Roma"},
            {"NumeroCivico", "1"},
            {"Cap", "47121"},
            {"Comune", "FORLI"},
            {"Provincia", "FC"},
            {"Nazione", "IT"},
            {"REAUfficio", "FC"},
            {"REANumero", "12345"},
            {"REACapitaleSociale", 100000000},
            {"REASocioUnico", 1},
            {"REAStatoLiquidazione", 0},
            {"AlboProfessionale", "Ordine dei commercialisti"},
            {"AlboProvincia", "FC"},
            {"AlboNumeroIscrizione", "123"},
            {"AlboDataIscrizione", "2020-01-15"},
            {"RegimeFiscale", "RF01"},
            {"Telefono", "0543123456"},
            {"Fax", "0543654321"},
            {"Email", "studio@rossi.it"},
            {"PagamentoUfficioPostale", "UP1"},
            {"PagamentoIstituto", "Banca di Forlì"},
            {"PagamentoIBAN", "IT60X0542811101000000123456"},
            {"PagamentoBIC", "BPMOIT22XXX"},
            {"CodEORI", "IT01234567897"},
            {"TXIdPaese", "IT"},
            {"TXIdCodice", "RSSMRA80A01H501U"},
            {"TXTelefono", "0543111111"},
            {"TXEmail", "invio@rossi.it"},
            {"FlagSezionale", 0},
            {"FlagIntegrazione", 0},
            {"FlagNoFE", 1}};
}

AziendaCompleta::AziendaCompleta(const Riga &studio, const Riga &fattura)
{
    m_a = std::make_unique<AmbienteAziende>();
    // The code tables the program ships, in place of the small ones.
    tg::ChiudiDatabase(MainModulo::ConnessioneTabelle);
    const QString tabelle = m_a->cartelle.programma() + QStringLiteral("Tabelle.db");
    // QFile::copy does not overwrite, so the small file has to go first, after its connection has
    // been closed.
    QFile::remove(tabelle);
    if (!QFile::copy(QStringLiteral(VELMORASTI_BINARY_DIR "/bin/Tabelle.db"), tabelle))
        QFAIL("Tabelle.db non generato");
    if (!ApriTabelle(m_a->cartelle))
        QFAIL("Tabelle.db non aperto");

    m_a->creaAzienda(Codice, QStringLiteral("Studio Rossi"));
    // insert replaces the value of a key already there: an override wins over its default, and the
    // other defaults stay.
    Riga s = DatiStudio();
    for (auto it = studio.cbegin(); it != studio.cend(); ++it)
        s.insert(it.key(), it.value());
    aggiorna(file(), QStringLiteral("DatiStudio"), s);
    Riga f = DatiFattura();
    for (auto it = fattura.cbegin(); it != fattura.cend(); ++it)
        f.insert(it.key(), it.value());
    // DatiStudio already had the row written by creaAzienda and was updated; here the row is
    // added.
    InserisciRiga(file(), QStringLiteral("DatiFatturaElettronica"), f);
    Esegui(file(), QStringLiteral("INSERT INTO SigleIva (Codice, Descrizione, Aliquota) VALUES "
                                  "('   22', 'Iva 22%', 220000), ('   10', 'Iva 10%', 100000)"));
    // Rebuilt after the rows are written, so that the catalogue takes the final name and flags.
    mCataloghi::RicostruisciElencoAziende();
    mDittaInLinea::ImpostaAziendaInLinea(Codice);
    mDittaInLinea::ApriAzienda(true);
    m_a->servizi.azzera();
}

namespace {

// The first column of the first row as SQLite stores it: null, integer, real or text.
QVariant grezzo(const QString &file, const QString &sql)
{
    SQLite::Database db(file.toStdString(), SQLite::OPEN_READONLY);
    SQLite::Statement q(db, sql.toStdString());
    // No row and a null value both give an invalid QVariant, so a caller cannot tell them apart.
    if (!q.executeStep())
        return QVariant();
    const SQLite::Column c = q.getColumn(0);
    if (c.isNull())
        return QVariant();
    if (c.isInteger())
        return QVariant(qlonglong(c.getInt64()));
    if (c.isFloat())
        return c.getDouble();
    return QString::fromStdString(c.getString());
}

} // namespace

QVariant AziendaCompleta::valore(const QString &sql) const
{
    return grezzo(file(), sql);
}

QVariant AziendaCompleta::catalogo(const QString &sql) const
{
    return grezzo(m_a->catalogo(), sql);
}

void AziendaCompleta::pagina(const QString &nome)
{
    const QString menu = m_a->cartelle.programma() + QStringLiteral("Menu/");
    QDir().mkpath(menu);
    // Removed first because QFile::copy refuses an existing target; the same page can then be
    // asked for twice.
    QFile::remove(menu + nome);
    QVERIFY(QFile::copy(QStringLiteral(VELMORASTI_SOURCE_DIR "/Menu/") + nome, menu + nome));
}
