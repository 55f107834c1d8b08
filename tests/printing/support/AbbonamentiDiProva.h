#pragma once

// A printing company (AziendaStampa) with the services and the customers'
// subscriptions that the subscription lists read: services with their
// grouping and unit amount, customers with an address row that carries town,
// province and telephone and with their invoicing block, subscriptions with
// their dates, twelve monthly values, manual flag and notes. Every field that
// the lists treat apart when it is empty can be written null (nullopt).
// Today is set through the program's clock and restored at the end.

#include "AziendaStampa.h"

#include "common/Currency.h"

#include <QDate>
#include <QString>

#include <array>
#include <optional>

class AbbonamentiDiProva : public AziendaStampa
{
public:
    AbbonamentiDiProva();
    ~AbbonamentiDiProva();

    // The date the program takes for today (the clock at 10:00 of that day).
    static void oggi(const QDate &giorno);

    // ---- Services (Programmi) ----
    struct Programma
    {
        QString sigla = QStringLiteral("CONT");
        QString descrizione = QStringLiteral("Contabilità");
        std::optional<QString> raggruppamento = QStringLiteral("GEST"); // CodRaggruppamento
        std::optional<Currency> importo00 = Currency::daUnita(10);
    };
    qint32 programma(const Programma &p);

    // ---- Customers (Rubrica with one address row, RubricaVarie) ----
    struct Abbonato
    {
        qint64 codice = 345;
        QString ragioneSociale = QStringLiteral("ROSSI SRL");
        QString chiaveRicerca; // "": the search key of the name
        bool sede = true;      // false: no address row at all
        int tipoSede = 0;
        std::optional<QString> comune = QStringLiteral("Milano");
        std::optional<QString> provincia = QStringLiteral("MI");
        std::optional<QString> telefono = QStringLiteral("02 1234");
        std::optional<bool> bloccaFatturazione; // nullopt: no RubricaVarie row
    };
    // Returns the customer's Rubrica.ID.
    qint32 abbonato(const Abbonato &a);
    // One more address row of a customer (Rubrica.ID).
    void sedeAbbonato(qint32 idRubrica, int tipoSede, const std::optional<QString> &comune,
                      const std::optional<QString> &provincia, const std::optional<QString> &telefono);
    // The customer's RubricaVarie row (invoicing blocked or not).
    void bloccaFatturazione(qint32 idRubrica, bool bloccata);

    // ---- Subscriptions (Abbonamenti) ----
    using Mesi = std::array<std::optional<Currency>, 12>;
    // Twelve values, January first; a value given as nullopt is stored null.
    static Mesi mesi(std::initializer_list<std::optional<Currency>> valori);
    // Every month the same value.
    static Mesi ogniMese(const std::optional<Currency> &valore);

    struct Abbonamento
    {
        qint64 codRubrica = 345;
        std::optional<QString> sigla = QStringLiteral("CONT"); // codSiglaProgramma
        std::optional<QDate> avviamento = QDate(2024, 3, 15);
        std::optional<QDate> inizio = QDate(2024, 4, 1);
        std::optional<QDate> fine; // DataFineAssistenza
        Mesi importi = ogniMese(Currency::daUnita(1));
        std::optional<bool> manuali = false; // ImportiManuali
        std::optional<QString> note;
    };
    // Returns the subscription's ID.
    qint32 abbonamento(const Abbonamento &a);
};
