-- Dorvex's own sample database: customers, products, orders and order lines,
-- a few thousand rows generated with recursive CTEs. The rows are the same on
-- every run (no random()), so examples and screenshots stay comparable.
PRAGMA foreign_keys = ON;
BEGIN;

CREATE TABLE customers (
    customer_id INTEGER PRIMARY KEY,
    name        TEXT NOT NULL,
    city        TEXT NOT NULL,
    country     TEXT NOT NULL,
    email       TEXT,
    created     DATE NOT NULL
);

CREATE TABLE products (
    product_id INTEGER PRIMARY KEY,
    name       TEXT NOT NULL UNIQUE,
    category   TEXT NOT NULL,
    unit_price NUMERIC NOT NULL,
    in_stock   INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE orders (
    order_id    INTEGER PRIMARY KEY,
    customer_id INTEGER NOT NULL REFERENCES customers(customer_id),
    order_date  DATE NOT NULL,
    status      TEXT NOT NULL CHECK (status IN ('open', 'shipped', 'cancelled'))
);

CREATE TABLE order_lines (
    order_id   INTEGER NOT NULL REFERENCES orders(order_id),
    line_no    INTEGER NOT NULL,
    product_id INTEGER NOT NULL REFERENCES products(product_id),
    quantity   INTEGER NOT NULL CHECK (quantity > 0),
    unit_price NUMERIC NOT NULL,
    PRIMARY KEY (order_id, line_no)
);

CREATE INDEX orders_by_customer ON orders(customer_id);
CREATE INDEX order_lines_by_product ON order_lines(product_id);

-- 600 customers: first and last names and cities taken round-robin.
WITH RECURSIVE
    n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 600),
    first(k, v) AS (VALUES (0, 'Ada'), (1, 'Bruno'), (2, 'Chen'), (3, 'Dana'), (4, 'Emil'),
                           (5, 'Farah'), (6, 'Greta'), (7, 'Hugo'), (8, 'Ines'), (9, 'Jonas'),
                           (10, 'Kofi'), (11, 'Lena'), (12, 'Mateo')),
    last(k, v) AS (VALUES (0, 'Andersen'), (1, 'Barbosa'), (2, 'Costa'), (3, 'Dubois'),
                          (4, 'Eriksen'), (5, 'Fischer'), (6, 'García'), (7, 'Horvat'),
                          (8, 'Ivanova'), (9, 'Jansen'), (10, 'Kowalski')),
    place(k, city, country) AS (VALUES (0, 'Lisbon', 'Portugal'), (1, 'Oslo', 'Norway'),
                                       (2, 'Lyon', 'France'), (3, 'Graz', 'Austria'),
                                       (4, 'Porto', 'Portugal'), (5, 'Bergen', 'Norway'),
                                       (6, 'Utrecht', 'Netherlands'), (7, 'Kraków', 'Poland'),
                                       (8, 'Zagreb', 'Croatia'))
INSERT INTO customers (customer_id, name, city, country, email, created)
SELECT n.i,
       first.v || ' ' || last.v,
       place.city,
       place.country,
       CASE WHEN n.i % 7 = 0 THEN NULL
            ELSE lower(first.v) || '.' || lower(last.v) || n.i || '@example.com' END,
       date('2019-01-01', '+' || ((n.i * 37) % 1500) || ' days')
FROM n
JOIN first ON first.k = n.i % 13
JOIN last ON last.k = (n.i / 13) % 11
JOIN place ON place.k = (n.i * 5) % 9;

-- 150 products in six categories.
WITH RECURSIVE
    n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 150),
    category(k, v) AS (VALUES (0, 'Beverages'), (1, 'Bakery'), (2, 'Dairy'), (3, 'Produce'),
                              (4, 'Hardware'), (5, 'Stationery')),
    item(k, v) AS (VALUES (0, 'Classic'), (1, 'Organic'), (2, 'Deluxe'), (3, 'Mini'),
                          (4, 'Family'), (5, 'Travel'), (6, 'Pro'), (7, 'Eco'))
INSERT INTO products (product_id, name, category, unit_price, in_stock)
SELECT n.i,
       item.v || ' ' || category.v || ' No. ' || n.i,
       category.v,
       round(0.5 + ((n.i * 7919) % 9950) / 100.0, 2),
       (n.i * 13) % 250
FROM n
JOIN category ON category.k = n.i % 6
JOIN item ON item.k = (n.i / 6) % 8;

-- 2500 orders over three years.
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2500)
INSERT INTO orders (order_id, customer_id, order_date, status)
SELECT i,
       1 + (i * 7) % 600,
       date('2022-01-01', '+' || ((i * 11) % 1095) || ' days'),
       CASE WHEN i % 23 = 0 THEN 'cancelled' WHEN i > 2380 THEN 'open' ELSE 'shipped' END
FROM n;

-- One to four lines per order, priced from the product list.
WITH RECURSIVE
    line(order_id, line_no) AS (
        SELECT order_id, 1 FROM orders
        UNION ALL
        SELECT order_id, line_no + 1 FROM line WHERE line_no < 1 + (order_id % 4))
INSERT INTO order_lines (order_id, line_no, product_id, quantity, unit_price)
SELECT line.order_id,
       line.line_no,
       p.product_id,
       1 + (line.order_id * line.line_no) % 12,
       p.unit_price
FROM line
JOIN products p ON p.product_id = 1 + (line.order_id * 31 + line.line_no * 17) % 150;

CREATE VIEW order_totals AS
SELECT o.order_id, o.order_date, c.name AS customer, o.status,
       count(*) AS lines, round(sum(l.quantity * l.unit_price), 2) AS total
FROM orders o
JOIN customers c ON c.customer_id = o.customer_id
JOIN order_lines l ON l.order_id = o.order_id
GROUP BY o.order_id;

COMMIT;
