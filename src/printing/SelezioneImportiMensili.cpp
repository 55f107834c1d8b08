/*
 * Builds one SELECT from the chosen filter and turns its rows into subscriptions, then works out
 * the monthly amounts and their totals apart from the database. Leggi returns the stored values
 * unmultiplied; Importi applies the factor given by Moltiplicatore, and Totali::Aggiungi calls
 * Importi for each subscription that has a service code. In Leggi the SQL text and the list of
 * bound values grow together, so a placeholder and its value have to be added in the same step.
 * Months run from 0 to 11 in the code but from 01 to 12 in the column names.
 */
#include "printing/SelezioneImportiMensili.h"

#include "common/Connessione.h"
#include "common/Recordset.h"
#include "printing/TestiStampa.h"

#include <QStringList>

namespace tg = tqGestioneTabelle;

namespace {

// A stored amount: nothing when empty. Computed columns come back as the
// plain integer of ten-thousandths.
std::optional<Currency> importo(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    if (v.metaType() == QMetaType::fromType<Currency>())
        return v.value<Currency>();
    // The integer is already scaled: 125000 means 12.5, so it must be taken as raw and not as
    // whole units.
    return Currency::daGrezzo(v.toLongLong());
}

// Month 0 gives "Importo01" and month 11 gives "Importo12"; the padding to two digits is part of
// the column name.
QString campoMese(int mese)
{
    return QStringLiteral("Importo%1").arg(mese + 1, 2, 10, QLatin1Char('0'));
}

// The sum of the twelve stored values, an empty one as 0.
QString sommaValori()
{
    QStringList parti;
    // Without ifnull a single NULL month would make the whole sum NULL, and a subscription with
    // amounts in the other months would fail the "<> 0" test.
    for (int m = 0; m < 12; ++m)
        parti << QStringLiteral("ifnull(A.") + campoMese(m) + QStringLiteral(", 0)");
    return parti.join(QStringLiteral(" + "));
}

} // namespace

namespace ImportiMensili {

const std::array<QString, 12> Mesi = {QStringLiteral("GEN"), QStringLiteral("FEB"), QStringLiteral("MAR"),
                                      QStringLiteral("APR"), QStringLiteral("MAG"), QStringLiteral("GIU"),
                                      QStringLiteral("LUG"), QStringLiteral("AGO"), QStringLiteral("SET"),
                                      QStringLiteral("OTT"), QStringLiteral("NOV"), QStringLiteral("DIC")};

Currency Moltiplicatore(const AbbonamentoMensile &a)
{
    // The manual flag is tested first, so it wins even when the service has a unit amount.
    if (a.manuale)
        return Currency::daUnita(1);
    return a.importoUnitario.value_or(Currency());
}

std::array<Currency, 12> Importi(const AbbonamentoMensile &a)
{
    const Currency per = Moltiplicatore(a);
    std::array<Currency, 12> importi{};
    // With a unit amount of 50, a stored 2 becomes 100; with manual amounts it stays 2.
    for (size_t m = 0; m < importi.size(); ++m)
        importi[m] = a.valori[m].value_or(Currency()).per(per);
    return importi;
}

bool HaPrestazione(const AbbonamentoMensile &a)
{
    return !a.sigla.isEmpty();
}

QString Sottotitolo(const FiltroImportiMensili &f)
{
    // The fragments carry their own spaces and are simply appended, so active plus manual gives
    // "Prestazioni  Attive con Importi Manuali". A restriction to one service code is not
    // mentioned in the text.
    QString testo = QStringLiteral("Prestazioni ");
    if (f.sospesi)
        testo += QStringLiteral(" Clienti Sospesi ");
    if (f.attive)
        testo += QStringLiteral(" Attive");
    if (f.fineAssistenza)
        testo += QStringLiteral(" con Fine Assistenza ");
    if (f.manuali)
        testo += QStringLiteral(" con Importi Manuali");
    if (f.conZero)
        testo += QStringLiteral(" (comprende Importi a Zero)");
    return testo;
}

void Totali::Aggiungi(const AbbonamentoMensile &a)
{
    // Counting comes before the service test: three subscriptions, one of them without a code,
    // give a count of 3 and sums from two.
    ++m_conteggio;
    if (!HaPrestazione(a))
        return;
    const std::array<Currency, 12> importi = Importi(a);
    for (size_t m = 0; m < m_mesi.size(); ++m)
        m_mesi[m] += importi[m];
}

QString Totali::TestoConteggio() const
{
    return TestiStampa::ConSegno(m_conteggio);
}

QString Totali::TestoMese(int mese) const
{
    // Mese uses a checked access, so a month outside 0 to 11 throws instead of reading past the
    // array.
    return Mese(mese).formatta(QStringLiteral("#,##0"));
}

} // namespace ImportiMensili

SelezioneImportiMensili::SelezioneImportiMensili(std::shared_ptr<tg::Connessione> connessione)
    : m_connessione(std::move(connessione))
{
}

QList<AbbonamentoMensile> SelezioneImportiMensili::Leggi(const FiltroImportiMensili &filtro, const QDate &oggi)
{
    QString colonne;
    // Each column keeps its own name as alias, because the reading loop looks it up again through
    // campoMese.
    for (int m = 0; m < 12; ++m)
        colonne += QStringLiteral("A.") + campoMese(m) + QStringLiteral(" AS ") + campoMese(m) + QStringLiteral(", ");
    // The left joins keep subscriptions whose customer or service is not found. The province comes
    // from a subquery limited to one row, so a customer with several addresses does not repeat the
    // subscription. "WHERE 1" lets each later condition begin with AND.
    QString sql =
        QStringLiteral(
            "SELECT A.ID AS AbbonamentiID, A.codSiglaProgramma AS Sigla, A.ImportiManuali AS ImportiManuali, ") +
        colonne +
        QStringLiteral("A.Note AS Note, R.ID AS RubricaID, R.Codice AS Codice, R.RagioneSociale AS RagioneSociale, "
                       "(SELECT S.Provincia FROM RubricaSedi AS S WHERE S.IDRubrica = R.ID ORDER BY S.rowid LIMIT 1) "
                       "AS Provincia, P.ID AS ProgrammaID, P.Importo00 AS Importo00 "
                       "FROM (Abbonamenti AS A LEFT JOIN Rubrica AS R ON A.codRubrica = R.Codice) "
                       "LEFT JOIN Programmi AS P ON P.SiglaProgramma = A.codSiglaProgramma "
                       "WHERE 1");
    QVariantList parametri;
    const QString sigla = filtro.sigla.trimmed();
    if (!sigla.isEmpty()) {
        sql += QStringLiteral(" AND A.codSiglaProgramma = ?");
        parametri << sigla;
    }
    const QString giorno = oggi.toString(Qt::ISODate);
    if (filtro.attive) {
        // An end date equal to today still counts as active. Combined with the next restriction
        // this leaves no rows, as the two conditions exclude each other.
        sql += QStringLiteral(" AND (ifnull(A.DataFineAssistenza, '') = '' OR date(A.DataFineAssistenza) >= ?)");
        parametri << giorno;
    }
    if (filtro.fineAssistenza) {
        sql += QStringLiteral(" AND ifnull(A.DataFineAssistenza, '') <> '' AND date(A.DataFineAssistenza) < ?");
        parametri << giorno;
    }
    if (filtro.sospesi)
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM RubricaVarie AS V WHERE V.IDRubrica = R.ID "
                              "AND ifnull(V.BloccaFatturazione, 0) <> 0)");
    if (filtro.manuali)
        sql += QStringLiteral(" AND ifnull(A.ImportiManuali, 0) <> 0");
    // Only the stored values are added up, before any multiplication, so 100 and -100 cancel out
    // and the subscription is left out.
    if (!filtro.conZero)
        sql += QStringLiteral(" AND (") + sommaValori() + QStringLiteral(") <> 0");
    // The ID as last key gives a fixed order to subscriptions that share customer key and service.
    sql += QStringLiteral(" ORDER BY R.ChiaveRicerca COLLATE ALFABETICO, A.codSiglaProgramma, A.ID");

    QList<AbbonamentoMensile> abbonamenti;
    tg::Recordset rs(m_connessione, sql, parametri, tg::adOpenStatic, tg::adLockReadOnly);
    for (; !rs.Eof(); rs.MoveNext()) {
        AbbonamentoMensile a;
        a.id = qint32(rs[QStringLiteral("AbbonamentiID")].Intero());
        if (!rs[QStringLiteral("Codice")].IsNull()) {
            a.codiceCliente = rs[QStringLiteral("Codice")].Intero();
            a.ragioneSociale = rs[QStringLiteral("RagioneSociale")].Testo();
            a.provincia = rs[QStringLiteral("Provincia")].Testo();
        }
        a.sigla = rs[QStringLiteral("Sigla")].Testo();
        a.manuale = rs[QStringLiteral("ImportiManuali")].Booleano();
        for (int m = 0; m < 12; ++m)
            a.valori[size_t(m)] = importo(rs[campoMese(m)].Value());
        // The joined ID tells a service that is not found, which leaves the unit amount unset,
        // from one found without an amount, which gets 0.
        if (!rs[QStringLiteral("ProgrammaID")].IsNull())
            a.importoUnitario = importo(rs[QStringLiteral("Importo00")].Value()).value_or(Currency());
        a.note = rs[QStringLiteral("Note")].Testo();
        abbonamenti.append(a);
    }
    return abbonamenti;
}
