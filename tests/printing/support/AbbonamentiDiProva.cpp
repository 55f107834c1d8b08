/*
 * Fills the test company's database with services, customers and subscriptions through direct
 * inserts, and holds the program's clock still while the object lives. Optional fields pass
 * through small converters that turn nullopt into a null column. A customer is created first
 * through the base class, and the id obtained then ties its address and invoicing block rows to
 * it. Subscriptions refer to customer and service by code instead, and the structs' defaults agree
 * on 345 and "CONT".
 */
#include "AbbonamentiDiProva.h"

#include "common/Connessione.h"
#include "common/Orologio.h"

#include <QTime>

namespace tg = tqGestioneTabelle;

namespace {

// An invalid QVariant stands for null; importo() and data() below follow the same rule.
QVariant testo(const std::optional<QString> &t)
{
    return t ? QVariant(*t) : QVariant();
}

QVariant importo(const std::optional<Currency> &c)
{
    return c ? c->comeVariant() : QVariant();
}

QVariant data(const std::optional<QDate> &d)
{
    return d ? QVariant(*d) : QVariant();
}

// SQLite keeps this value per connection, so it must be asked on the connection that made the
// insert, before another insert on it.
qint32 ultimo(tg::Connessione &c)
{
    return c.Valore(QStringLiteral("SELECT last_insert_rowid()")).toInt();
}

} // namespace

AbbonamentiDiProva::AbbonamentiDiProva()
{
    // With this date the default subscription, started on 1 April 2024 and without an end date, is
    // already running.
    oggi(QDate(2024, 6, 10));
}

AbbonamentiDiProva::~AbbonamentiDiProva()
{
    Orologio::Imposta({});
}

void AbbonamentiDiProva::oggi(const QDate &giorno)
{
    const QDateTime adesso(giorno, QTime(10, 0));
    // Captures the time by value, so the clock outlives this call and gives the same instant at
    // each reading.
    Orologio::Imposta([adesso] { return adesso; });
}

qint32 AbbonamentiDiProva::programma(const Programma &p)
{
    auto c = db();
    c->Esegui(QStringLiteral("INSERT INTO Programmi (SiglaProgramma, Descrizione, CodRaggruppamento, Importo00, "
                             "TipoAddebito, RichiestaQuantita, ContrattoAgente) VALUES (?, ?, ?, ?, 0, 0, 0)"),
              {p.sigla, p.descrizione, testo(p.raggruppamento), importo(p.importo00)});
    return ultimo(*c);
}

qint32 AbbonamentiDiProva::abbonato(const Abbonato &a)
{
    Cliente cl;
    cl.codice = a.codice;
    cl.ragioneSociale = a.ragioneSociale;
    cl.chiaveRicerca = a.chiaveRicerca;
    // Stops the base class from adding its own address; the row comes from sedeAbbonato(), which
    // can store null town, province or telephone.
    cl.sede = std::nullopt;
    const qint32 id = cliente(cl);
    if (a.sede)
        sedeAbbonato(id, a.tipoSede, a.comune, a.provincia, a.telefono);
    // Tests whether a value is given, not whether it is true: false still writes a row, with the
    // block off.
    if (a.bloccaFatturazione)
        bloccaFatturazione(id, *a.bloccaFatturazione);
    return id;
}

void AbbonamentiDiProva::sedeAbbonato(qint32 idRubrica, int tipoSede, const std::optional<QString> &comune,
                                      const std::optional<QString> &provincia, const std::optional<QString> &telefono)
{
    db()->Esegui(QStringLiteral("INSERT INTO RubricaSedi (IDRubrica, TipoSede, Indirizzo, CAP, Comune, Provincia, "
                                "Telefono) VALUES (?, ?, 'Via Roma 1', '20100', ?, ?, ?)"),
                 {idRubrica, tipoSede, testo(comune), testo(provincia), testo(telefono)});
}

void AbbonamentiDiProva::bloccaFatturazione(qint32 idRubrica, bool bloccata)
{
    // Inserts and does not update, so calling it for a customer created with a block value
    // attempts a second row.
    db()->Esegui(QStringLiteral("INSERT INTO RubricaVarie (IDRubrica, BloccaFatturazione) VALUES (?, ?)"),
                 {idRubrica, bloccata});
}

AbbonamentiDiProva::Mesi AbbonamentiDiProva::mesi(std::initializer_list<std::optional<Currency>> valori)
{
    // Months not listed keep a default Currency, not null: two values fill January and February,
    // and March to December stay at the default.
    Mesi m = ogniMese(Currency());
    int i = 0;
    for (const auto &v : valori) {
        // Values after the twelfth are ignored; without this stop they would be written past the
        // end of the array.
        if (i == 12)
            break;
        m[i++] = v;
    }
    return m;
}

AbbonamentiDiProva::Mesi AbbonamentiDiProva::ogniMese(const std::optional<Currency> &valore)
{
    Mesi m;
    m.fill(valore);
    return m;
}

qint32 AbbonamentiDiProva::abbonamento(const Abbonamento &a)
{
    // The order must follow the column list below: 5 fields, 12 months, then the manual flag and
    // the notes, 19 values for 19 placeholders. ModalitaFatturazione takes a literal 0 between the
    // last two and has no value here.
    QVariantList valori{a.codRubrica, testo(a.sigla), data(a.avviamento), data(a.inizio), data(a.fine)};
    for (const auto &v : a.importi)
        valori << importo(v);
    valori << (a.manuali ? QVariant(*a.manuali) : QVariant()) << testo(a.note);
    auto c = db();
    c->Esegui(QStringLiteral("INSERT INTO Abbonamenti (codRubrica, codSiglaProgramma, DataAvviamento, "
                             "DataInizioAssistenza, DataFineAssistenza, Importo01, Importo02, Importo03, Importo04, "
                             "Importo05, Importo06, Importo07, Importo08, Importo09, Importo10, Importo11, Importo12, "
                             "ImportiManuali, ModalitaFatturazione, Note) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)"),
              valori);
    return ultimo(*c);
}
